// MERXA_SQLITE_ONLY: the kill test of the file (integrity_check); on the server
// tests/server/tst_concurrent_tills.cpp kills a till among others.
// A till process posting sales and returns is killed (SIGKILL) at random
// moments, many times. After every kill the database must be intact, every
// stored document whole (its header and all its lines, or nothing), and 库存
// what the stored documents add up to.
#include "TillPosting.h"

#include "store/Database.h"
#include "store/Format.h"
#include "support/KillLoop.h"
#include "support/ShopData.h"
#include "support/TestSupport.h"

#include <QHash>
#include <QtTest>

using namespace merxa;
using namespace merxa::test;

class TestKilledPosting : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void killedAtRandomMomentsLosesNothing();
};

namespace {

const KillShop kOpening{kPostingGoods, postingCode, kPostingStock, kPostingCost};

// Whatever is wrong with the stored data; empty when all is well.
QStringList faults(Database& db, int* documents)
{
    QStringList out;
    const QString check = db.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
    if (check != QStringLiteral("ok"))
        out << QStringLiteral("integrity_check: ") + check;
    if (const int orphans = db.scalar(QStringLiteral("SELECT COUNT(*) FROM 零售单明细 WHERE 单号 NOT IN "
                                                     "(SELECT 单号 FROM 零售单)"))
                                .toInt())
        out << QStringLiteral("%1 lines without a header").arg(orphans);

    // Every document as the poster made it; the stock it moved.
    QHash<QString, double> moved;
    *documents = 0;
    for (const QVariantMap& h : db.rows(QStringLiteral("SELECT 单号, 类别, 挂单, 合计数量 FROM 零售单 ORDER BY 单号"))) {
        ++*documents;
        const QString no = h.value(QStringLiteral("单号")).toString();
        const bool isReturn = h.value(QStringLiteral("类别")).toString() == QStringLiteral("零售退货");
        const int n = postingSequence(no);
        const QList<QVariantMap> lines =
            db.rows(QStringLiteral("SELECT 商品编号, 数量, 成本价 FROM 零售单明细 WHERE 单号=? ORDER BY rowid"), {no});
        if (lines.size() != postingLineCount(n) || h.value(QStringLiteral("挂单")).toString() != QStringLiteral("N")) {
            out << QStringLiteral("%1: %2 lines, %3 expected").arg(no).arg(lines.size()).arg(postingLineCount(n));
            continue;
        }
        double total = 0;
        for (int i = 0; i < lines.size(); ++i) {
            const QString code = lines[i].value(QStringLiteral("商品编号")).toString();
            const double q = lines[i].value(QStringLiteral("数量")).toDouble();
            if (code != postingLineCode(n, i) || q != postingLineQuantity(n, i)
                || lines[i].value(QStringLiteral("成本价")).toDouble() != kPostingCost)
                out << QStringLiteral("%1 line %2: %3 × %4").arg(no).arg(i).arg(code).arg(q);
            moved[code] += isReturn ? q : -q;
            total += q;
        }
        if (h.value(QStringLiteral("合计数量")).toDouble() != total)
            out << QStringLiteral("%1: 合计数量 %2, lines %3").arg(no, h.value(QStringLiteral("合计数量")).toString()).arg(total);
    }

    out << stockFaults(db, kOpening, moved);
    return out;
}

} // namespace

void TestKilledPosting::killedAtRandomMomentsLosesNothing()
{
    killAndCheck("MERXA_TILL_POSTER", kOpening, faults);
}

QTEST_MAIN(TestKilledPosting)
#include "tst_killedposting.moc"
