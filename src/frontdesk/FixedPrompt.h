#pragma once
// A Prompt for a till driven by another program (a benchmark, a load test, a
// scripted import): every question gets the same answer, and the messages are
// kept for the caller to read. No widgets.
#include "core/Prompt.h"

#include <QStringList>

namespace merxa {

class FixedPrompt : public Prompt {
public:
    explicit FixedPrompt(bool yes = true) : m_yes(yes) {}
    QStringList messages; // every message and question, in order

    void message(const QString& text, const QString&, Icon) override { messages << text; }
    bool askYesNo(const QString& text, const QString&) override { return answer(text); }
    bool askOkCancel(const QString& text, const QString&) override { return answer(text); }
    Answer askYesNoCancel(const QString& text, const QString&, Answer) override
    {
        return answer(text) ? Answer::Yes : Answer::No;
    }

private:
    bool answer(const QString& text)
    {
        messages << text;
        return m_yes;
    }
    bool m_yes;
};

} // namespace merxa
