#pragma once
// Reporting an error that a screen caught: the user reads what failed in
// Chinese, the program goes on.
#include <exception>

class QWidget;

namespace merxa {

// Shows a caught error to the user (a database error with its details).
void reportError(QWidget* parent, const std::exception& error);

// Runs fn; an error it throws is reported, not passed on. True when fn ran through.
template <typename Fn>
bool guarded(QWidget* parent, Fn&& fn)
{
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        reportError(parent, e);
        return false;
    }
}

} // namespace merxa
