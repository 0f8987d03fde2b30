#pragma once
// The sales and returns the posting helper makes, fixed by the document's
// number so that a test can tell what every stored document must hold.
#include <QString>

namespace merxa::test {

inline constexpr int kPostingGoods = 30;
inline constexpr double kPostingStock = 1000000;
inline constexpr double kPostingCost = 10;

// Every fifth document is a return.
inline bool postingIsReturn(int documentIndex)
{
    return documentIndex % 5 == 4;
}

// The number part of 单号 (LSD00000012 -> 12).
inline int postingSequence(const QString& number)
{
    return number.right(8).toInt();
}

inline int postingLineCount(int sequence)
{
    return 1 + sequence % 12;
}

inline QString postingCode(int i)
{
    return QStringLiteral("G%1").arg(i, 2, 10, QChar(u'0'));
}

// Line i of document sequence: distinct goods within a document.
inline QString postingLineCode(int sequence, int i)
{
    return postingCode((sequence + i) % kPostingGoods);
}

inline double postingLineQuantity(int sequence, int i)
{
    return 1 + (sequence + 2 * i) % 3;
}

} // namespace merxa::test
