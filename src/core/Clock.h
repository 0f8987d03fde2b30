#pragma once
// Where screens and logic read the time: the computer's clock, or a fixed
// time in tests.
#include <QDateTime>

namespace merxa {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }

    // The computer's clock.
    static Clock& system()
    {
        struct SystemClock : Clock {
            QDateTime now() const override { return QDateTime::currentDateTime(); }
        };
        static SystemClock clock;
        return clock;
    }
};

} // namespace merxa
