// MERXA_SQLITE_ONLY: the kill test of the file (integrity_check); on the server
// tests/server/tst_concurrent_tills.cpp kills a till among others.
// A process saving, re-saving, holding and deleting documents of every kind
// is killed (SIGKILL) at random moments, many times. After every kill the
// database must be intact, every stored document whole (its header and all
// its lines, or nothing), and 库存 the opening stock plus the replay of the
// stored posted documents.
#include "DocumentsPosting.h"

#include "store/Database.h"
#include "store/Schema.h"
#include "support/KillLoop.h"
#include "support/ShopData.h"
#include "support/TestSupport.h"

#include <QHash>
#include <QtTest>

using namespace merxa;
using namespace merxa::test;

class TestKilledDocuments : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void killedAtRandomMomentsLosesNothing();
};

namespace {

const KillShop kOpening{kDocGoods, docGoodsCode, kDocStock, kDocCost};

QString u(const char* text)
{
    return QString::fromUtf8(text);
}

// Whatever is wrong with the stored data; empty when all is well.
QStringList faults(Database& db, int* documents)
{
    QStringList out;
    const QString check = db.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
    if (check != QStringLiteral("ok"))
        out << QStringLiteral("integrity_check: ") + check;

    QHash<QString, double> moved;
    *documents = 0;
    for (const DocTable& t : kDocTables) {
        const QString header = u(t.header), lines = u(t.lines), quantity = u(t.quantity);
        const bool holdable = Schema::table(header)->columns.contains(QStringLiteral("挂单"));
        const bool kinds = Schema::table(header)->columns.contains(QStringLiteral("类别"));
        const bool flows = Schema::table(header)->columns.contains(QStringLiteral("流程"));
        if (const int orphans = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE 单号 NOT IN (SELECT 单号 FROM %2)")
                                              .arg(lines, header))
                                    .toInt())
            out << QStringLiteral("%1: %2 lines without a header").arg(lines).arg(orphans);
        if (const int twice = db.scalar(QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT 单号) FROM %1").arg(header)).toInt())
            out << QStringLiteral("%1: %2 numbers stored twice").arg(header).arg(twice);

        for (const QVariantMap& h : db.rows(QStringLiteral("SELECT * FROM %1").arg(header))) {
            ++*documents;
            const QString no = h.value(QStringLiteral("单号")).toString();
            const bool held = holdable && h.value(QStringLiteral("挂单")).toString() == QStringLiteral("Y");
            const QString kind = kinds ? h.value(QStringLiteral("类别")).toString() : QString();
            const QString flow = flows ? h.value(QStringLiteral("流程")).toString() : QString();
            const int sign = held ? 0 : docStockSign(kind, flow);
            double total = 0;
            for (const QVariantMap& l : db.rows(QStringLiteral("SELECT * FROM %1 WHERE 单号=?").arg(lines), {no})) {
                const double q = l.value(quantity).toDouble();
                total += q;
                moved[l.value(QStringLiteral("商品编号")).toString()] += sign * q;
                if (holdable && l.value(QStringLiteral("挂单")).toString() != h.value(QStringLiteral("挂单")).toString())
                    out << QStringLiteral("%1: a line of another holding").arg(no);
                if (!held && l.value(QStringLiteral("日期")).toString() != h.value(QStringLiteral("日期")).toString())
                    out << QStringLiteral("%1: a line of another day").arg(no);
            }
            // Every line holds 1 to 3, so a missing line shows in the sum.
            if (total != h.value(QStringLiteral("合计数量")).toDouble() || total == 0)
                out << QStringLiteral("%1: lines hold %2, the header %3")
                           .arg(no)
                           .arg(total)
                           .arg(h.value(QStringLiteral("合计数量")).toString());
        }
    }

    out << stockFaults(db, kOpening, moved);
    return out;
}

} // namespace

void TestKilledDocuments::killedAtRandomMomentsLosesNothing()
{
    killAndCheck("MERXA_DOCS_POSTER", kOpening, faults);
}

QTEST_GUILESS_MAIN(TestKilledDocuments)
#include "tst_killeddocuments.moc"
