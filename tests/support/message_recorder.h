#pragma once

#include "widgets/messages.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

// Records every message instead of showing it, answering from a queue (OK when it is empty).
class MessageRecorder final : public messages::Sink
{
public:
    struct Shown
    {
        messages::Kind kind;
        QString text;
    };

    MessageRecorder() { messages::setSink(this); }
    ~MessageRecorder() override { messages::setSink(nullptr); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    messages::Answer show(QWidget*, messages::Kind kind, const QString& text) override
    {
        shown.append({kind, text});
        return answers.isEmpty() ? messages::Answer::Ok : answers.dequeue();
    }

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
};
