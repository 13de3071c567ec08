#pragma once

#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <QWidget>

// The control of `window` named `name` (its objectName), of type T. A missing control ends
// the test run: every later step would use it.
template <typename T = QWidget> T* control(const QWidget& window, const QString& name)
{
    T* child = window.findChild<T*>(name);
    if (!child)
        qFatal("control %s not found", qPrintable(name));
    return child;
}

template <typename T = QWidget> T* control(const QWidget& window, const char* name)
{
    return control<T>(window, QString::fromLatin1(name));
}

// The texts of a table's column, top to bottom.
inline QStringList columnTexts(const QTableWidget* table, int column)
{
    QStringList texts;
    for (int r = 0; r < table->rowCount(); ++r)
        texts << table->item(r, column)->text();
    return texts;
}
