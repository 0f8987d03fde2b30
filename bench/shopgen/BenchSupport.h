#pragma once
// Small pieces every benchmark uses: memory figures of the process, time
// measurements and their quantiles.
#include <QByteArray>
#include <QCommandLineOption>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <ctime>
#include <vector>

namespace merxa::bench {

// The options of every benchmark over the synthetic shop.
struct ShopOptions {
    QCommandLineOption dir{QStringLiteral("data-dir"), QStringLiteral("data folder"), QStringLiteral("DIR"),
                           QDir::tempPath() + QStringLiteral("/merxa-bench-shop")};
    QCommandLineOption goods{QStringLiteral("goods"), QStringLiteral("number of goods"), QStringLiteral("N"),
                             QStringLiteral("300000")};
};

// A field of /proc/self/status in kB ("VmRSS:", "VmHWM:"); -1 when unknown.
inline long statusKb(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLong();
    return -1;
}

// Processor time of this thread in milliseconds: on a busy machine the wall
// time also holds the time other programs had the processor.
inline double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// Wall and processor times of repeated calls, in milliseconds.
struct Timings {
    std::vector<double> wall, cpu;
    template <typename F>
    auto measure(F&& f)
    {
        QElapsedTimer t;
        t.start();
        const double c0 = cpuMs();
        auto result = f();
        cpu.push_back(cpuMs() - c0);
        wall.push_back(t.nsecsElapsed() / 1e6);
        return result;
    }
};

// The q-quantile (0..1) of the values; 0 for none.
inline double quantile(std::vector<double> v, double q)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

} // namespace merxa::bench
