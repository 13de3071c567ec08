#pragma once

#include <QLineEdit>
#include <QtTest>

// The editing keys on a field that is full (or fuller than its width): Backspace and Delete
// with the caret at either end, and Left then Delete from the end. Each row gives the text
// the field must show afterwards.
namespace editing_keys {

enum class Keys { Backspace, Delete, LeftThenDelete };

struct Case
{
    const char* name;
    bool caretAtEnd;
    Keys keys;
};

inline const Case kCases[] = {
    {"backspace at end", true, Keys::Backspace},
    {"backspace at start", false, Keys::Backspace},
    {"delete at start", false, Keys::Delete},
    {"delete at end", true, Keys::Delete},
    {"left then delete", true, Keys::LeftThenDelete},
};

// What the text becomes after the case's keys.
inline QString expected(const QString& text, const Case& c)
{
    switch (c.keys) {
    case Keys::Backspace:
        return c.caretAtEnd ? text.chopped(1) : text;
    case Keys::Delete:
        return c.caretAtEnd ? text : text.mid(1);
    case Keys::LeftThenDelete:
        return text.chopped(1);
    }
    return text;
}

// Adds the columns "field", "text", "caretAtEnd", "keys", "after" and one row per field, text
// and case.
inline void addRows(const QList<std::pair<const char*, QString>>& fields)
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("caretAtEnd");
    QTest::addColumn<int>("keys");
    QTest::addColumn<QString>("after");
    for (const auto& [field, text] : fields) {
        for (const Case& c : kCases) {
            QTest::addRow("%s %s %s", field, qPrintable(text), c.name)
                << QString::fromLatin1(field) << text << c.caretAtEnd << int(c.keys)
                << expected(text, c);
        }
    }
}

// Puts the caret at the start or the end of the field, which has the focus, and presses the
// keys.
inline void press(QLineEdit* edit, bool caretAtEnd, int keys)
{
    edit->setCursorPosition(caretAtEnd ? int(edit->text().size()) : 0);
    switch (Keys(keys)) {
    case Keys::Backspace:
        QTest::keyClick(edit, Qt::Key_Backspace);
        break;
    case Keys::Delete:
        QTest::keyClick(edit, Qt::Key_Delete);
        break;
    case Keys::LeftThenDelete:
        QTest::keyClick(edit, Qt::Key_Left);
        QTest::keyClick(edit, Qt::Key_Delete);
        break;
    }
}

} // namespace editing_keys
