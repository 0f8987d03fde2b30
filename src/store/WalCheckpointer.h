#pragma once
// Copies what the write-ahead log of a database file holds into the file
// itself, from a thread and a connection of its own, a moment after each
// commit. Left to the connection that commits, that copy (and its sync of
// the file) fell on every tenth sale or so and held up the cashier.
#include <QString>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

struct sqlite3;

namespace merxa {

class WalCheckpointer {
public:
    // Opens its own connection to the file; does nothing if it cannot.
    explicit WalCheckpointer(const QString& path);
    ~WalCheckpointer(); // stops the thread and closes its connection
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    bool running() const { return m_db != nullptr; }
    // A transaction was committed: copy the log soon.
    void committed();
    // How many copies have been made (for tests).
    int copies() const { return m_copies.load(); }

private:
    void run();

    sqlite3* m_db = nullptr;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_pending = false;
    bool m_stop = false;
    std::atomic<int> m_copies{0};
    std::thread m_thread;
};

} // namespace merxa
