#pragma once
// A Prompt for tests: records every text shown and answers questions from a
// script, in order.
#include "core/Clock.h"
#include "core/FileChooser.h"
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
    bool askYesNoDefaultNo(const QString& text, const QString& title) override
    {
        record(text, title);
        defaultAnswers << Answer::No;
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

// A FileChooser for tests: records the folder each dialog would open in and
// answers with the scripted names, in order ("" when none are left).
class ScriptedFileChooser : public FileChooser {
public:
    QStringList folders;
    QStringList names;
    QString selectedFilter; // what the save dialog reports as chosen

    QStringList opened; // each open dialog's title and the filter chosen at its start
    QString openFile(const QString& title, const QString& folder, const QString&,
                     const QString& selectedFilter) override
    {
        opened << title + u' ' + selectedFilter;
        return take(folder);
    }
    QString saveFile(const QString&, const QString& folder, const QStringList& filters, QString* selected) override
    {
        if (selected)
            *selected = selectedFilter.isEmpty() ? filters.value(0) : selectedFilter;
        return take(folder);
    }

private:
    QString take(const QString& folder)
    {
        folders << folder;
        return names.isEmpty() ? QString() : names.takeFirst();
    }
};

// A clock a test sets.
class FixedClock : public Clock {
public:
    explicit FixedClock(const QDateTime& t) : time(t) {}
    QDateTime now() const override { return time; }
    QDateTime time;
};

} // namespace merxa::test
