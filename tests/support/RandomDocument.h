#pragma once
// A document of random lines for the helpers that post many at once (the
// till crowd, the documents poster): `count` distinct goods in a row from
// a random one of `goods` (codeOf(i) names the i-th), 1 to 3 of each, all
// at `cost`, with the totals the posting reads in its header.
#include "stockdocs/DocumentStore.h"

#include <QRandomGenerator>
#include <QString>

namespace merxa::test {

template <class CodeOf>
DocumentToSave randomDocument(QRandomGenerator& rng, int count, int goods, CodeOf codeOf, double cost)
{
    DocumentToSave d;
    const int first = rng.bounded(goods);
    double quantity = 0, amount = 0;
    for (int i = 0; i < count; ++i) {
        DocumentLine l;
        l.code = codeOf((first + i) % goods);
        l.name = QStringLiteral("商品") + l.code;
        l.quantity = 1 + rng.bounded(3);
        l.listPrice = l.unitPrice = cost;
        l.amount = Decimal::product(l.quantity, Decimal(cost));
        l.bookQuantity = l.quantity; // a stocktake's: no difference
        l.expiry = QStringLiteral("2027-06-30");
        quantity += l.quantity;
        amount += l.amount;
        d.lines << l;
    }
    d.header.insert(QStringLiteral("合计数量"), quantity);
    d.header.insert(QStringLiteral("合计金额"), amount);
    d.header.insert(QStringLiteral("应付金额"), amount);
    d.header.insert(QStringLiteral("实付金额"), amount);
    d.header.insert(QStringLiteral("欠款金额"), 0.0);
    return d;
}

} // namespace merxa::test
