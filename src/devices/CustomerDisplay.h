#pragma once
// The customer display (客显): what the customer sees of the sale at the
// counter, on a serial pole display, on a second screen, or both.
//
// The till tells it each step; it keeps what is shown (state(), for the
// second screen) and sends the pole display its bytes from a thread of its
// own, so a display that is missing, unplugged or stuck never slows a
// sale: a write gives up after a short time, the status line says why,
// and the device is tried again a few seconds later.
//
//   display.configure(DisplaySettings::load(dataDir));
//   display.welcome();                 // a new sale: the welcome line
//   display.price(name, unitPrice);    // a scanned line: 单价
//   display.total(due);                // F8: 总计
//   display.paid(paid); display.change(change); // the sale is posted
#include "core/Decimal.h"
#include "devices/PoleDisplay.h"

#include <QObject>
#include <QString>
#include <memory>

namespace merxa {

// The display of this till, kept in the data folder (customer-display.ini)
// beside the database's coordinates: each till has its own.
struct DisplaySettings {
    QString device;    // the serial device, e.g. /dev/ttyUSB0; empty: no pole display
    int baud = 2400;   // its speed
    int screen = -1;   // the monitor of the second screen (0 the first); -1: none
    QString welcome;   // the idle text line ("" for none)

    bool serialOn() const { return !device.trimmed().isEmpty(); }
    bool screenOn() const { return screen >= 0; }
    // What is wrong with the settings, in Chinese; "" when nothing.
    QString problem() const;

    static QString fileName(const QString& dataDir);
    static DisplaySettings load(const QString& dataDir);
    // False when the folder cannot be written.
    bool save(const QString& dataDir) const;
};

class CustomerDisplay : public QObject {
    Q_OBJECT
public:
    // What the customer sees now.
    struct State {
        poledisplay::Lamp lamp = poledisplay::Lamp::None;
        Decimal figure;
        QString name; // the goods of the last scanned line
        Decimal paid; // what the last posted sale was paid with
    };

    explicit CustomerDisplay(QObject* parent = nullptr);
    ~CustomerDisplay() override;

    // Takes (new) settings: the pole display is opened on its thread.
    void configure(const DisplaySettings& settings);
    const DisplaySettings& settings() const { return m_settings; }

    void welcome();
    void price(const QString& name, Decimal unitPrice);
    void total(Decimal due);
    void paid(Decimal paid);
    void change(Decimal change);

    const State& state() const { return m_state; }
    // The caption of the lamp: "单价", "总计", "收款", "找零" or "".
    static QString caption(poledisplay::Lamp lamp);
    // The pole display's trouble in one line; "" when it works or is off.
    QString status() const { return m_status; }

    // Waits until everything sent so far is written or given up (tests,
    // and the end of the program).
    void flush();

    // How long one write may take before the display counts as stuck, and
    // how long a missing display rests before it is tried again.
    static constexpr int WriteTimeoutMs = 150;
    static constexpr int RetryAfterMs = 5000;

Q_SIGNALS:
    void stateChanged();
    void statusChanged(const QString& status);

private:
    void show(poledisplay::Lamp lamp, Decimal figure, const QString& name = {});
    void send(const QByteArray& bytes);
    void setStatus(const QString& status);

    struct Writer;
    std::unique_ptr<Writer> m_writer;
    DisplaySettings m_settings;
    State m_state;
    QString m_status;
};

} // namespace merxa
