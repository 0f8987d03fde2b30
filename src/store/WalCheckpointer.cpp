#include "store/WalCheckpointer.h"

#include <algorithm>
#include <chrono>
#include <sqlite3.h>

namespace merxa {

namespace {
// After a commit the copy waits until no commit has come for this long, so
// that a sale's burst of work (the receipt, the list read again) is over
// first; but no longer than kLongest after the first commit it waits for.
constexpr auto kQuiet = std::chrono::milliseconds(150);
constexpr auto kLongest = std::chrono::milliseconds(1000);
} // namespace

WalCheckpointer::WalCheckpointer(const QString& path)
{
    const QByteArray file = path.toUtf8();
    if (sqlite3_open_v2(file.constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_close(m_db);
        m_db = nullptr;
        return;
    }
    // The copy syncs the log before and the file after, as the committing
    // connection's own copy did.
    sqlite3_exec(m_db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    m_thread = std::thread([this] { run(); });
}

WalCheckpointer::~WalCheckpointer()
{
    if (!m_db)
        return;
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    m_thread.join();
    sqlite3_close(m_db);
}

void WalCheckpointer::committed()
{
    if (!m_db)
        return;
    {
        std::lock_guard lock(m_mutex);
        m_pending = true;
    }
    m_wake.notify_one();
}

void WalCheckpointer::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_pending || m_stop; });
        if (m_stop)
            return;
        const auto latest = std::chrono::steady_clock::now() + kLongest;
        do {
            m_pending = false;
            const auto until = std::min(latest, std::chrono::steady_clock::now() + kQuiet);
            if (m_wake.wait_until(lock, until, [this] { return m_stop; }))
                return;
        } while (m_pending && std::chrono::steady_clock::now() < latest);
        m_pending = false;
        lock.unlock();
        // Passive: copies what no reader still needs and never waits for
        // the writer, so a sale being posted meanwhile goes on. What it
        // cannot copy now is copied after the next commit.
        int logged = 0, copied = 0;
        if (sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied) == SQLITE_OK)
            ++m_copies;
        lock.lock();
    }
}

} // namespace merxa
