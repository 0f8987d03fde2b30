#pragma once
// The machine a figure was measured on. A shared machine makes the same
// work take twice as long one minute and half as long the next, so beside
// every figure a benchmark prints the load average and two floors measured
// in the same run:
//   - sync: one 4 KiB write synced to the disk of the data folder (what
//     every durable commit waits for at least);
//   - lookup: one bare SQLite lookup of a goods code in the shop's
//     商品信息 (a prepared statement, no Qt, no program code around it).
// A figure then reads as a multiple of the floor ("×12 sync"), which holds
// far better from one run to the next than the figure itself.
#include <QString>
#include <QStringList>
#include <QElapsedTimer>

namespace merxa::bench {

struct Floors {
    double syncMs = 0;   // median of 20 synced 4 KiB writes
    double lookupMs = 0; // median of 1,000 code lookups; 0 without goods
};

class Machine {
public:
    // dbFile: the shop's pos.mdb. The floors are measured at once and
    // printed on one line.
    explicit Machine(const QString& dbFile);
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // Measures the floors again; figure() does so by itself when the last
    // measurement is older than five seconds, so each figure's floors are
    // measured right after it.
    const Floors& measure();
    const Floors& floors() const { return m_floors; }

    // The load averages of the last 1, 5 and 15 minutes ("0.42 0.40 0.35").
    static QString loadAverage();

    // Prints one figure: the printf-style text (a final newline is dropped),
    // then the load, the floors and the ratio of ms, the figure in
    // milliseconds, to each floor.
    void figure(double ms, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // Prints a line that holds no time (memory, counts) with the load.
    void note(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    void print(const QString& text, const QString& context);

    QString m_scratch;     // the file the synced writes go to
    QByteArray m_dbFile;
    QStringList m_codes;   // the goods codes looked up
    Floors m_floors;
    QElapsedTimer m_since; // since the last measurement
};

} // namespace merxa::bench
