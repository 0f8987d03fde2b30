// One till of a crowd: posts COUNT documents through the document store as
// fast as it can — sales (half of them to a member), returns and purchases
// of the same few goods every other till sells too — then prints
// "done POSTED P50_MS P99_MS MAX_MS". Prints "ready" once the database is open.
//   till_crowd DATA_DIR COUNT LINES [GOODS]
// LINES: 0 mixes sales of 1 to 8 lines with returns and purchases; a
// number posts only sales of that many lines (the benchmark). GOODS: how
// many of the shop's goods the lines are drawn from (kCrowdGoods).
#include "TillCrowd.h"

#include "members/MemberPoints.h"
#include "stockdocs/DocumentStore.h"
#include "store/Database.h"
#include "store/DocumentKinds.h"
#include "support/RandomDocument.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace merxa;
using namespace merxa::test;

namespace {

DocumentToSave documentOf(QRandomGenerator& rng, const DocumentStore& store, int lines, int goods)
{
    const int count = lines > 0 ? lines : 1 + rng.bounded(8);
    DocumentToSave d = randomDocument(rng, count, goods, crowdGoodsCode, kCrowdCost);
    d.number = store.nextNumber();
    d.proposedNumber = true;
    d.operatorName = QStringLiteral("收银员");
    return d;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 4)
        return 2;
    Database db;
    if (!openChildShop(db, argv[1]))
        return 2;
    const int count = QByteArray(argv[2]).toInt();
    const int lines = QByteArray(argv[3]).toInt();
    const int goods = argc > 4 ? QByteArray(argv[4]).toInt() : kCrowdGoods;
    QRandomGenerator rng(QRandomGenerator::global()->generate());
    std::vector<double> ms;
    ms.reserve(count);
    for (int n = 0; n < count; ++n) {
        const int pick = rng.bounded(10);
        const DocKind kind = lines > 0 || pick < 8 ? DocKind::Retail
                           : pick == 8          ? DocKind::RetailReturn
                                                : DocKind::Purchase;
        DocumentStore store(db, DocumentKinds::byId(kind), &MemberPoints::postingStep());
        QElapsedTimer t;
        t.start();
        try {
            DocumentToSave d = documentOf(rng, store, kind == DocKind::Retail ? lines : 0, goods);
            if (kind == DocKind::Retail && rng.bounded(2))
                d.memberCard = crowdMemberCard(rng.bounded(kCrowdMembers));
            store.post(d);
        } catch (const DbError& e) {
            std::fprintf(stderr, "%s %s\n", qPrintable(e.message()), qPrintable(e.detail()));
            return 3;
        }
        ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, size_t(q * ms.size()))]; };
    std::printf("done %d %.2f %.2f %.2f\n", count, at(0.5), at(0.99), ms.empty() ? 0.0 : ms.back());
    return 0;
}
