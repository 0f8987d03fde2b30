/*
 * Opens a serial device through POSIX calls and writes to it within a time limit. open drops any
 * earlier descriptor, opens non-blocking and sets the line to raw 8N1 at a speed from speedOf;
 * write pushes the bytes in a loop, waiting in poll only for the time left. Failures come back as
 * a Chinese reason from reason().
 */
#include "devices/SerialLink.h"

#include <QElapsedTimer>
#include <QList>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace merxa {

namespace {

speed_t speedOf(int baud)
{
    switch (baud) {
    case 1200: return B1200;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    // Any speed not listed above, 2400 included, falls to B2400.
    default: return B2400;
    }
}

QString reason(int err)
{
    switch (err) {
    case ENOENT:
    case ENODEV:
    case ENXIO: return QStringLiteral("没有这个设备");
    case EACCES:
    case EPERM: return QStringLiteral("没有权限使用这个设备");
    case EBUSY: return QStringLiteral("设备正被别的程序使用");
    case EIO: return QStringLiteral("设备已拔出");
    default: return QStringLiteral("设备出错（%1）").arg(err);
    }
}

} // namespace

SerialLink::~SerialLink()
{
    close();
}

QList<int> SerialLink::speeds()
{
    return {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
}

bool SerialLink::open(const QString& device, int baud, QString* error)
{
    close();
    // O_NONBLOCK makes a full output buffer return EAGAIN instead of stalling the thread; O_NOCTTY
    // keeps the device from becoming the process's controlling terminal.
    const int fd = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = reason(errno);
        return false;
    }
    termios tio{};
    if (::tcgetattr(fd, &tio) == 0) {
        ::cfmakeraw(&tio);
        tio.c_cflag |= CLOCAL | CREAD;
        // cfmakeraw already chose eight data bits; clearing these gives one stop bit, no parity
        // and no hardware flow control, and CLOCAL lets the line work without modem control lines.
        tio.c_cflag &= ~(CSTOPB | PARENB | CRTSCTS);
        ::cfsetispeed(&tio, speedOf(baud));
        ::cfsetospeed(&tio, speedOf(baud));
        ::tcsetattr(fd, TCSANOW, &tio);
    }
    m_fd = fd;
    return true;
}

void SerialLink::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool SerialLink::write(const QByteArray& bytes, int timeoutMs, QString* error)
{
    if (m_fd < 0) {
        if (error)
            *error = QStringLiteral("设备未打开");
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            if (error)
                *error = reason(errno);
            return false;
        }
        // The whole call shares one budget: with timeoutMs 150 and 100 ms already spent, poll
        // waits at most 50 ms.
        const qint64 left = timeoutMs - clock.elapsed();
        pollfd p{m_fd, POLLOUT, 0};
        if (left <= 0 || ::poll(&p, 1, int(left)) <= 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL))) {
            if (error)
                *error = (p.revents & (POLLERR | POLLHUP)) ? reason(EIO) : QStringLiteral("设备没有响应");
            return false;
        }
    }
    return true;
}

} // namespace merxa
