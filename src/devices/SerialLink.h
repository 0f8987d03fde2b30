#pragma once
// A serial device written to without ever waiting long: opened
// non-blocking, 8 data bits, no parity, one stop bit, raw, at the chosen
// speed; a write that cannot finish within its time gives up. The pole
// display at the counter hangs on one (or on a USB adapter, /dev/ttyUSB0).
#include <QByteArray>
#include <QString>

namespace merxa {

class SerialLink {
public:
    SerialLink() = default;
    ~SerialLink();
    SerialLink(const SerialLink&) = delete;
    SerialLink& operator=(const SerialLink&) = delete;

    // The speeds offered (bits per second).
    static QList<int> speeds();

    // Opens the device; false with the reason in Chinese.
    bool open(const QString& device, int baud, QString* error);
    void close();
    bool isOpen() const { return m_fd >= 0; }

    // Writes all bytes within timeoutMs; false with the reason when the
    // device is gone or does not take them in time.
    bool write(const QByteArray& bytes, int timeoutMs, QString* error);

private:
    int m_fd = -1;
};

} // namespace merxa
