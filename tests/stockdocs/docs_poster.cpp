// Saves, re-saves, holds and deletes documents of every kind through the
// document store, at random, as fast as it can, until it is killed. Prints
// "ready" once the database is open.
//   docs_poster DATA_DIR
#include "DocumentsPosting.h"

#include "stockdocs/DocumentStore.h"
#include "support/RandomDocument.h"
#include "support/TestSupport.h"
#include "store/Database.h"
#include "store/DocumentKinds.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <cstdio>

using namespace merxa;
using namespace merxa::test;

namespace {

// 1 to 8 lines of distinct goods, 1 to 3 each, all at the standing cost.
DocumentToSave documentOf(QRandomGenerator& rng, const DocumentKindDef& k, const QString& number, const QString& flow)
{
    DocumentToSave d = randomDocument(rng, 1 + rng.bounded(8), kDocGoods, docGoodsCode, kDocCost);
    d.number = number;
    d.operatorName = QStringLiteral("老板");
    if (k.onlyCompletedPosts)
        d.header.insert(QStringLiteral("流程"), flow);
    return d;
}

// A stored number of the kind, at random; empty when none is stored.
QString storedNumber(Database& db, QRandomGenerator& rng, const DocumentKindDef& k)
{
    const QString where = k.kindValue.isEmpty() ? QString() : QStringLiteral(" WHERE 类别=?");
    const QVariantList args = k.kindValue.isEmpty() ? QVariantList{} : QVariantList{k.kindValue};
    const int n = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1%2").arg(k.headerTable, where), args).toInt();
    if (n == 0)
        return {};
    return db
        .scalar(QStringLiteral("SELECT 单号 FROM %1%2 LIMIT 1 OFFSET %3").arg(k.headerTable, where).arg(rng.bounded(n)),
                args)
        .toString();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    Database db;
    if (!openChildShop(db, argv[1]))
        return 2;
    QRandomGenerator rng(QRandomGenerator::global()->generate());
    for (;;) {
        const DocVariant& v = kDocVariants[rng.bounded(int(std::size(kDocVariants)))];
        const DocumentKindDef& k = *DocumentKinds::byName(QString::fromUtf8(v.kind));
        const QString flow = QString::fromUtf8(v.flow);
        DocumentStore store(db, k);
        const int action = rng.bounded(20);
        try {
            if (action < 3) { // delete one
                const QString no = storedNumber(db, rng, k);
                if (!no.isEmpty())
                    store.remove(no);
            } else if (action < 8) { // save one again with other lines (a completed delivery refuses)
                const QString no = storedNumber(db, rng, k);
                if (!no.isEmpty())
                    store.post(documentOf(rng, k, no, flow));
            } else if (action < 10 && k.holdable) {
                store.hold(documentOf(rng, k, store.nextNumber(), flow));
            } else {
                store.post(documentOf(rng, k, store.nextNumber(), flow));
            }
        } catch (const DbError& e) {
            if (!e.message().contains(QStringLiteral("交易完成"))) {
                std::fprintf(stderr, "%s %s\n", qPrintable(e.message()), qPrintable(e.detail()));
                return 3;
            }
        }
    }
}
