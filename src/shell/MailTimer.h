#pragma once
// The main window's once-a-second timer and the daily mail rule: when
// automatic mail is on and the clock shows the send time ("hh:mm"), send
// once and wait 60001 ms so the same minute cannot send again.
#include <QString>
#include <QTime>

namespace merxa {

class MailTimerRule {
public:
    static constexpr int NormalInterval = 1000;
    static constexpr int AfterSendInterval = 60001;

    struct Tick {
        bool send = false;
        int nextInterval = NormalInterval;
    };

    void setAutoMail(const QString& flag, const QString& sendTime)
    {
        m_flag = flag.trimmed();
        m_sendTime = sendTime.trimmed();
    }
    QString flag() const { return m_flag; }
    QString sendTime() const { return m_sendTime; }

    Tick tick(const QTime& now) const
    {
        if (m_flag == QLatin1String("Y") && now.toString(QStringLiteral("hh:mm")) == m_sendTime)
            return {true, AfterSendInterval};
        return {false, NormalInterval};
    }

private:
    QString m_flag;
    QString m_sendTime;
};

} // namespace merxa
