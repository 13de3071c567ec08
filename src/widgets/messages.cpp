#include "widgets/messages.h"

#include <QMessageBox>

namespace messages {

namespace {
Sink*& currentSink()
{
    static Sink* sink = nullptr;
    return sink;
}
} // namespace

void setSink(Sink* sink)
{
    currentSink() = sink;
}

Answer show(QWidget* parent, Kind kind, const QString& text)
{
    if (Sink* sink = currentSink())
        return sink->show(parent, kind, text);

    QMessageBox box(parent);
    box.setWindowTitle(QStringLiteral("Ostrivel"));
    box.setText(text);
    switch (kind) {
    case Kind::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Kind::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case Kind::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Kind::Confirmation:
        box.setIcon(QMessageBox::Question);
        break;
    case Kind::Plain:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    if (kind == Kind::Confirmation)
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    else if (kind == Kind::Plain)
        box.setStandardButtons(QMessageBox::Ok);
    else
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);

    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        return Answer::Ok;
    }
}

} // namespace messages
