#pragma once
// Reporting an error that a screen caught: the user reads what failed in
// Chinese, through the screen's Prompt, and the program goes on.
#include <exception>

class QWidget;

namespace merxa {

class Prompt;

// Tells the user of a caught error through the prompt (Prompt::error): a
// database error with its details, any other with its own text.
void reportError(Prompt& prompt, const std::exception& error);
// The same through message boxes over parent (MessageBoxPrompt), for the
// program-wide handler and the screens that are handed no prompt.
void reportError(QWidget* parent, const std::exception& error);

// Runs fn; an error it throws is reported, not passed on. True when fn ran
// through. The reporter is a Prompt or the parent widget of the boxes.
template <typename Reporter, typename Fn>
bool guarded(Reporter&& reporter, Fn&& fn)
{
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        reportError(reporter, e);
        return false;
    }
}

} // namespace merxa
