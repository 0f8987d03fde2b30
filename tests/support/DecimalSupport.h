#pragma once
// Money and quantities in tests: the tests state expected figures as
// doubles, so a Decimal compares as the double nearest it (QCOMPARE and
// QTEST, with the usual fuzzy compare of doubles), and a fixture may work
// its figures out in doubles from Decimals.
#include "core/Decimal.h"

#include <QList>
#include <QtTest/qtestcase.h>

namespace merxa {
inline double operator*(Decimal a, double b) { return a.toDouble() * b; }
inline double operator*(double a, Decimal b) { return a * b.toDouble(); }
inline double operator+(Decimal a, double b) { return a.toDouble() + b; }
inline double operator+(double a, Decimal b) { return a + b.toDouble(); }
inline double operator-(Decimal a, double b) { return a.toDouble() - b; }
inline double operator-(double a, Decimal b) { return a - b.toDouble(); }
} // namespace merxa

namespace QTest {

inline bool qCompare(const merxa::Decimal& t1, double t2, const char* actual, const char* expected,
                     const char* file, int line)
{
    return qCompare(t1.toDouble(), t2, actual, expected, file, line);
}

inline bool qCompare(double t1, const merxa::Decimal& t2, const char* actual, const char* expected,
                     const char* file, int line)
{
    return qCompare(t1, t2.toDouble(), actual, expected, file, line);
}

inline bool qCompare(const merxa::Decimal& t1, const merxa::Decimal& t2, const char* actual, const char* expected,
                     const char* file, int line)
{
    return qCompare(t1.toDouble(), t2.toDouble(), actual, expected, file, line);
}

inline bool qCompare(const QList<merxa::Decimal>& t1, const QList<double>& t2, const char* actual,
                     const char* expected, const char* file, int line)
{
    QList<double> doubles;
    for (const merxa::Decimal& d : t1)
        doubles << d.toDouble();
    return qCompare(doubles, t2, actual, expected, file, line);
}

// QTEST of a Decimal against a double column.
inline bool qTest(const merxa::Decimal& actual, const char* elementName, const char* actualStr,
                  const char* expected, const char* file, int line)
{
    return qCompare(actual.toDouble(), *static_cast<const double*>(qElementData(elementName, QMetaType::Double)),
                    actualStr, expected, file, line);
}

} // namespace QTest
