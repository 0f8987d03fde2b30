/*
 * Keeps the pole display's settings in an ini file in the data folder and drives the display
 * through a writing thread. The till-side methods record what is shown in m_state, emit
 * stateChanged and hand the poledisplay byte runs to Writer's queue; its thread opens the serial
 * link on demand, writes each run and posts failures back to the owner's thread as status text.
 * configure replaces the device, which makes the thread reopen the link and drops queued runs;
 * flush blocks until the queue is empty and no write is under way.
 */
#include "devices/CustomerDisplay.h"

#include "devices/SerialLink.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QPointer>
#include <QSettings>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace merxa {

// ---- settings

QString DisplaySettings::fileName(const QString& dataDir)
{
    return QDir(dataDir).filePath(QStringLiteral("customer-display.ini"));
}

DisplaySettings DisplaySettings::load(const QString& dataDir)
{
    QSettings ini(fileName(dataDir), QSettings::IniFormat);
    DisplaySettings s;
    s.device = ini.value(QStringLiteral("device")).toString().trimmed();
    // A speed SerialLink does not offer goes back to 2400; screen is -1 when unset.
    s.baud = ini.value(QStringLiteral("baud"), 2400).toInt();
    if (!SerialLink::speeds().contains(s.baud))
        s.baud = 2400;
    s.screen = ini.value(QStringLiteral("screen"), -1).toInt();
    s.welcome = ini.value(QStringLiteral("welcome")).toString();
    return s;
}

QString DisplaySettings::problem() const
{
    // A device of /dev only: the box names a serial port, not any file.
    const QString d = device.trimmed();
    // Checked only while serial output is on: "/dev/../etc/passwd" and "ttyUSB0" are both refused.
    if (serialOn() && (!d.startsWith(QStringLiteral("/dev/")) || d.contains(QStringLiteral("/.."))))
        return QStringLiteral("串口设备应是 /dev/ 下的设备，例如 /dev/ttyUSB0。");
    return {};
}

bool DisplaySettings::save(const QString& dataDir) const
{
    QSettings ini(fileName(dataDir), QSettings::IniFormat);
    ini.setValue(QStringLiteral("device"), device.trimmed());
    ini.setValue(QStringLiteral("baud"), baud);
    ini.setValue(QStringLiteral("screen"), screen);
    ini.setValue(QStringLiteral("welcome"), welcome);
    ini.sync();
    // sync first, so a failed write to the file shows in status.
    return ini.status() == QSettings::NoError;
}

// ---- the writing thread

// Takes byte runs in order and writes them to the device. The till only
// queues; when the queue grows long (a stuck display), the oldest runs are
// dropped, for a pole display shows only the latest figure anyway.
struct CustomerDisplay::Writer {
    explicit Writer(CustomerDisplay* owner)
        : owner(owner)
    {
        // Started in the body, after every member, the mutex and queue included, is constructed.
        thread = std::thread([this] { run(); });
    }
    ~Writer()
    {
        {
            // stopping is set under the mutex so a thread waiting on wake sees it; join then waits
            // out any write still in progress.
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        thread.join();
    }

    void configure(const QString& d, int b)
    {
        {
            std::lock_guard lock(mutex);
            device = d;
            baud = b;
            // reopen makes the thread close the link, forget the failure timer and its last
            // status, so the new device is tried at once; runs queued for the old one are dropped.
            reopen = true;
            queue.clear();
        }
        wake.notify_all();
    }

    void push(QByteArray bytes)
    {
        {
            std::lock_guard lock(mutex);
            // With no device, runs are discarded instead of queued.
            if (device.isEmpty())
                return;
            queue.push_back(std::move(bytes));
            // With 32 runs waiting, each further push drops the oldest.
            while (queue.size() > MaxQueued)
                queue.pop_front();
        }
        wake.notify_all();
    }

    void flush()
    {
        std::unique_lock lock(mutex);
        // Waits on idle, which the thread signals after each run; it also returns once stopping is
        // set.
        idle.wait(lock, [this] { return (queue.empty() && !busy) || stopping; });
    }

    void run()
    {
        SerialLink link;
        QElapsedTimer sinceFailure;
        for (;;) {
            QByteArray bytes;
            QString dev;
            int speed = 0;
            {
                std::unique_lock lock(mutex);
                // A reopen with an empty queue only closes the link and waits again.
                wake.wait(lock, [this] { return stopping || reopen || !queue.empty(); });
                if (stopping)
                    return;
                if (reopen) {
                    link.close();
                    sinceFailure.invalidate();
                    lastStatus.clear();
                    reopen = false;
                }
                if (queue.empty())
                    continue;
                bytes = std::move(queue.front());
                queue.pop_front();
                // Device and speed are copied under the lock so the write uses one consistent pair
                // even if configure runs meanwhile.
                dev = device;
                speed = baud;
                busy = true;
            }
            QString error;
            // After a failed open or write, no open is tried for RetryAfterMs; runs taken off the
            // queue then are not written.
            const bool resting = sinceFailure.isValid() && sinceFailure.elapsed() < RetryAfterMs;
            if (!link.isOpen() && !resting) {
                if (link.open(dev, speed, &error))
                    report(QString());
                else
                    report(QStringLiteral("客显未连接：%1（%2）").arg(dev, error));
                if (!link.isOpen())
                    sinceFailure.start();
            }
            // A failed write closes the link, so a later run reopens it once the rest is over.
            if (link.isOpen() && !link.write(bytes, WriteTimeoutMs, &error)) {
                link.close();
                sinceFailure.start();
                report(QStringLiteral("客显没有响应：%1（%2）").arg(dev, error));
            }
            {
                // busy is cleared after every run, written or not, so flush cannot wait forever on
                // a dead device.
                std::lock_guard lock(mutex);
                busy = false;
            }
            idle.notify_all();
        }
    }

    void report(const QString& status)
    {
        // Only changes are posted; lastStatus is touched only on the writing thread.
        if (status == lastStatus)
            return;
        lastStatus = status;
        QPointer<CustomerDisplay> target(owner);
        // The QPointer is checked on the owner's thread, so a status posted just before the
        // display is destroyed is skipped.
        QMetaObject::invokeMethod(owner, [target, status] {
            if (target)
                target->setStatus(status);
        }, Qt::QueuedConnection);
    }

    static constexpr size_t MaxQueued = 32;

    CustomerDisplay* owner;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<QByteArray> queue;
    QString device;
    int baud = 2400;
    bool reopen = false;
    bool busy = false;
    bool stopping = false;
    QString lastStatus; // the writing thread's own
    std::thread thread;
};

// ---- the display

CustomerDisplay::CustomerDisplay(QObject* parent)
    : QObject(parent)
    , m_writer(std::make_unique<Writer>(this))
{
}

CustomerDisplay::~CustomerDisplay() = default;

void CustomerDisplay::configure(const DisplaySettings& settings)
{
    m_settings = settings;
    m_writer->configure(settings.serialOn() ? settings.device.trimmed() : QString(), settings.baud);
    // The thread reports again on its next failure, since reopen cleared its own last status.
    setStatus(QString());
}

QString CustomerDisplay::caption(poledisplay::Lamp lamp)
{
    switch (lamp) {
    case poledisplay::Lamp::Price: return QStringLiteral("单价");
    case poledisplay::Lamp::Total: return QStringLiteral("总计");
    case poledisplay::Lamp::Paid: return QStringLiteral("收款");
    case poledisplay::Lamp::Change: return QStringLiteral("找零");
    case poledisplay::Lamp::None: break;
    }
    return {};
}

void CustomerDisplay::welcome()
{
    // The welcome screen starts a fresh state: no lamp, figure, name or paid amount.
    m_state = State{};
    send(poledisplay::welcome(m_settings.welcome));
    Q_EMIT stateChanged();
}

void CustomerDisplay::price(const QString& name, Decimal unitPrice)
{
    show(poledisplay::Lamp::Price, unitPrice, name);
}

void CustomerDisplay::total(Decimal due)
{
    show(poledisplay::Lamp::Total, due);
}

void CustomerDisplay::paid(Decimal paid)
{
    m_state.paid = paid;
    show(poledisplay::Lamp::Paid, paid);
}

void CustomerDisplay::change(Decimal change)
{
    show(poledisplay::Lamp::Change, change);
}

void CustomerDisplay::show(poledisplay::Lamp lamp, Decimal figure, const QString& name)
{
    m_state.lamp = lamp;
    m_state.figure = figure;
    // An empty name keeps the last item's name, so total, paid and change still show it.
    if (!name.isEmpty())
        m_state.name = name;
    send(poledisplay::show(lamp, figure));
    Q_EMIT stateChanged();
}

void CustomerDisplay::send(const QByteArray& bytes)
{
    m_writer->push(bytes);
}

void CustomerDisplay::flush()
{
    m_writer->flush();
}

void CustomerDisplay::setStatus(const QString& status)
{
    // Only a change is emitted, so repeated equal reports cause no signal.
    if (status == m_status)
        return;
    m_status = status;
    Q_EMIT statusChanged(status);
}

} // namespace merxa
