#pragma once
// A Prompt for tests: records every text shown and answers questions from a
// script, in order.
#include "core/Prompt.h"

#include <QList>
#include <QStringList>

namespace merxa::test {

class ScriptedPrompt : public Prompt {
public:
    QStringList shown;          // every message and question, in order
    QStringList titles;         // their titles
    QList<Answer> answers;      // answers to questions, taken from the front
    QList<Answer> defaultAnswers; // the default button of each Yes/No/Cancel question
    Answer fallback = Answer::No;

    void message(const QString& text, const QString& title, Icon) override { record(text, title); }
    bool askYesNo(const QString& text, const QString& title) override
    {
        record(text, title);
        return next() == Answer::Yes;
    }
    bool askOkCancel(const QString& text, const QString& title) override
    {
        record(text, title);
        return next() == Answer::Yes;
    }
    Answer askYesNoCancel(const QString& text, const QString& title, Answer defaultAnswer) override
    {
        record(text, title);
        defaultAnswers << defaultAnswer;
        return next();
    }
    QString last() const { return shown.isEmpty() ? QString() : shown.last(); }

private:
    void record(const QString& text, const QString& title)
    {
        shown << text;
        titles << title;
    }
    Answer next() { return answers.isEmpty() ? fallback : answers.takeFirst(); }
};

} // namespace merxa::test
