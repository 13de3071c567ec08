#pragma once

#include "seam_guard.h"
#include "widgets/widgets_seams.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

// Records every message instead of showing it, answering from a queue (OK when it is empty).
class MessageRecorder final
{
public:
    struct Shown
    {
        messages::Kind kind;
        QString text;
    };

    // The texts shown, in order.
    QStringList texts() const
    {
        QStringList all;
        for (const Shown& s : shown)
            all << s.text;
        return all;
    }

    QList<Shown> shown;
    QQueue<messages::Answer> answers;

private:
    SeamGuard<&messages::setMessageBoxForTesting> m_guard{
        [this](QWidget*, messages::Kind kind, const QString& text) {
            shown.append({kind, text});
            return answers.isEmpty() ? messages::Answer::Ok : answers.dequeue();
        }};
};
