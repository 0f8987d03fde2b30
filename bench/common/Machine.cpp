/*
 * Measures two reference times on this machine and prints benchmark lines beside them. One is the
 * median of 20 synced 4 KiB writes to a scratch file in the database's folder, and the other is
 * the median of bare SQLite lookups of sampled goods codes. Machine measures both on construction
 * and again from figure() once five seconds have passed. figure() then appends the 1-minute load,
 * both floors and the figure's ratio to each floor. The goods codes are sampled on the first
 * measurement and reused afterwards.
 */
#include "Machine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>
#include <vector>

namespace merxa::bench {

namespace {

double median(std::vector<double> v)
{
    // An empty list gives 0, which ratio() treats as no floor.
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    // For even sizes this takes the upper middle, e.g. 20 times gives the 11th smallest.
    return v[v.size() / 2];
}

double syncFloor(const QString& scratch)
{
    const QByteArray path = QFile::encodeName(scratch);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT, 0600);
    if (fd < 0)
        return 0;
    std::vector<char> page(4096, 'x');
    std::vector<double> times;
    for (int i = 0; i < 20; ++i) {
        // Each write changes the first byte, so every write carries different data.
        page[0] = char('a' + i);
        QElapsedTimer t;
        t.start();
        const bool ok = ::pwrite(fd, page.data(), page.size(), 0) == ssize_t(page.size()) && ::fdatasync(fd) == 0;
        // Failed writes are not timed; if all 20 fail the median is 0 and no sync ratio is
        // printed.
        if (ok)
            times.push_back(t.nsecsElapsed() / 1e6);
    }
    ::close(fd);
    return median(times);
}

// Up to 1,000 goods codes spread over the table, read once.
QStringList sampleCodes(sqlite3* db)
{
    QStringList codes;
    sqlite3_stmt* st = nullptr;
    // Takes every n-th rowid with n = COUNT/1000 (at least 1), so 300,000 goods give rowids 300,
    // 600, … and at most 1,000 codes.
    const char* sql = "SELECT 商品编号 FROM 商品信息 WHERE rowid % (SELECT MAX(1, COUNT(*) / 1000) FROM 商品信息) = 0 "
                      "LIMIT 1000";
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            codes << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return codes;
}

double lookupFloor(sqlite3* db, const QStringList& codes)
{
    sqlite3_stmt* st = nullptr;
    if (codes.isEmpty()
        || sqlite3_prepare_v2(db, "SELECT 商品名称, 零售价 FROM 商品信息 WHERE 商品编号 = ?", -1, &st, nullptr)
               != SQLITE_OK)
        return 0;
    // The UTF-8 keys are built before the timing loop, so no conversion is timed; they outlive
    // each bind, which is why SQLITE_STATIC is used.
    std::vector<QByteArray> keys;
    for (const QString& c : codes)
        keys.push_back(c.toUtf8());
    std::vector<double> times;
    for (const QByteArray& k : keys) {
        QElapsedTimer t;
        t.start();
        sqlite3_bind_text(st, 1, k.constData(), int(k.size()), SQLITE_STATIC);
        while (sqlite3_step(st) == SQLITE_ROW)
            sqlite3_column_text(st, 0);
        // Resetting lets the same prepared statement take the next binding.
        sqlite3_reset(st);
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    sqlite3_finalize(st);
    return median(times);
}

QString ratio(double ms, double floor, const char* name)
{
    if (floor <= 0)
        return QString();
    const double r = ms / floor;
    // For example, r = 250 gives "×250", 12.34 gives "×12.3" and 0.0456 gives "×0.046".
    const int decimals = r >= 100 ? 0 : r >= 1 ? 1 : 3;
    return QStringLiteral(", ×%1 %2").arg(r, 0, 'f', decimals).arg(QLatin1String(name));
}

} // namespace

Machine::Machine(const QString& dbFile)
    : m_scratch(QFileInfo(dbFile).absoluteDir().filePath(QStringLiteral(".bench-floor")))
    , m_dbFile(QFile::encodeName(dbFile))
{
    measure();
    std::printf("machine: %d processors, load %s; floors: synced 4 KiB write %.3f ms, bare SQLite code lookup %.4f ms "
                "(medians, measured again beside the figures)\n",
                QThread::idealThreadCount(), qPrintable(loadAverage()), m_floors.syncMs, m_floors.lookupMs);
}

Machine::~Machine()
{
    // Removes the scratch file that syncFloor() creates.
    QFile::remove(m_scratch);
}

const Floors& Machine::measure()
{
    m_floors.syncMs = syncFloor(m_scratch);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(m_dbFile.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        // Codes are sampled only once, so every later measurement looks up the same keys.
        if (m_codes.isEmpty())
            m_codes = sampleCodes(db);
        lookupFloor(db, m_codes); // the pages the lookups need, read once
        // If the open fails, lookupMs keeps its previous value.
        m_floors.lookupMs = lookupFloor(db, m_codes);
    }
    // Also releases a handle that a failed open may have left.
    sqlite3_close(db);
    // figure() compares this timer against its five-second limit.
    m_since.start();
    return m_floors;
}

QString Machine::loadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    // Keeps the first three space-separated fields of the file.
    return QString::fromLatin1(f.readAll()).section(u' ', 0, 2);
}

void Machine::print(const QString& text, const QString& context)
{
    QString line = text;
    if (line.endsWith(u'\n'))
        line.chop(1);
    std::printf("%s  [%s]\n", qPrintable(line), qPrintable(context));
    // Flushed so each line appears at once and in order with the other progress lines.
    std::fflush(stdout);
}

void Machine::figure(double ms, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const QString text = QString::vasprintf(format, args);
    va_end(args);
    // Measures again before printing, so the floors shown were taken just after this figure.
    if (m_since.elapsed() > 5000)
        measure();
    print(text, QStringLiteral("load %1; floors sync %2 ms, lookup %3 ms%4%5")
                    .arg(loadAverage().section(u' ', 0, 0))
                    .arg(m_floors.syncMs, 0, 'f', 3)
                    .arg(m_floors.lookupMs, 0, 'f', 4)
                    .arg(ratio(ms, m_floors.syncMs, "sync"), ratio(ms, m_floors.lookupMs, "lookup")));
}

void Machine::note(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const QString text = QString::vasprintf(format, args);
    va_end(args);
    print(text, QStringLiteral("load %1").arg(loadAverage().section(u' ', 0, 0)));
}

} // namespace merxa::bench
