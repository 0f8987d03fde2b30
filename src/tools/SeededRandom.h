#pragma once
// A seeded random source for generated shops (the demo shop, the benchmark
// shop): the same seed gives the same numbers on every machine.
#include <QList>
#include <QString>
#include <random>

namespace merxa {

struct SeededRandom {
    std::mt19937 gen;
    explicit SeededRandom(unsigned seed) : gen(seed) {}
    // 0 .. n-1 (0 when n is below 2).
    int below(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(gen); }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool chance(int percent) { return below(100) < percent; }
    template <typename T>
    const T& pick(const QList<T>& l) { return l.at(below(int(l.size()))); }
    QString digits(int n)
    {
        QString s;
        for (int i = 0; i < n; ++i)
            s += QChar(u'0' + below(10));
        return s;
    }
};

} // namespace merxa
