// 交班报表: the shifts per cashier and day with their cash and differences,
// and the takings per method over them.
#include "frontdesk/CounterMoney.h"
#include "reports/ShiftReport.h"
#include "store/Database.h"
#include "store/Format.h"
#include "support/TestSupport.h"

#include <QtTest>

using namespace merxa;
using namespace merxa::test;

class TestShiftReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listsShiftsPerCashierAndDay();
};

namespace {

// A cash sale's payment line in a shift (the till's posting writes these).
void cashSale(Database& db, const QString& shift, const QString& number, double paid, double change)
{
    payments::write(db, {number, QStringLiteral("零售"), today(), nowTime(), QStringLiteral("T1"), shift,
                         QStringLiteral("收银员"), {}},
                    {Payment{payments::kCash, Decimal(paid), Decimal(change)}, Payment{QStringLiteral("微信"), Decimal(10), {}}});
}

} // namespace

void TestShiftReport::listsShiftsPerCashierAndDay()
{
    TempShop shop;
    Database& db = shop.db();
    const QDate day = QDate::currentDate();
    // 王五 closes one shift 3.00 short; 张三 closes one right and has one open.
    const counter::Shift a = counter::open(db, QStringLiteral("T1"), QStringLiteral("王五"), Decimal(100));
    cashSale(db, a.number, QStringLiteral("LSD1"), 50, 5);
    counter::close(db, a.number, QStringLiteral("王五"), Decimal(142));
    const counter::Shift b = counter::open(db, QStringLiteral("T1"), QStringLiteral("张三"), Decimal(200));
    counter::close(db, b.number, QStringLiteral("张三"), Decimal(200));
    const counter::Shift c = counter::open(db, QStringLiteral("T2"), QStringLiteral("张三"), Decimal(50));
    cashSale(db, c.number, QStringLiteral("LSD2"), 20, 0);
    // An older shop's row of the old table is no shift.
    db.insert(QStringLiteral("交班结算"), {{QStringLiteral("编号"), QStringLiteral("1")}, {QStringLiteral("日期"), fmtDate(day)}});

    const QVector<ListRow> all = shiftreport::rows(db, day, day);
    QCOMPARE(all.size(), 3);
    QCOMPARE(shiftreport::columns().size(), all[0].size());
    // By cashier, then day and number: 张三's two, then 王五's.
    QCOMPARE(all[0].value(0), b.number);
    QCOMPARE(all[1].value(0), c.number);
    QCOMPARE(all[2].value(0), a.number);
    // 王五: 100 + 50 − 5 = 145 expected, 142 counted.
    QCOMPARE(all[2].mid(8), (QStringList{"100.00", "50.00", "5.00", "0.00", "0.00", "145.00", "142.00", "-3.00"}));
    QCOMPARE(all[2].value(7), QStringLiteral("已交班"));
    // The open shift shows its cash as it stands, nothing counted yet.
    QCOMPARE(all[1].value(7), QStringLiteral("开班"));
    QCOMPARE(all[1].mid(8), (QStringList{"50.00", "20.00", "0.00", "0.00", "0.00", "70.00", "", ""}));

    QCOMPARE(shiftreport::cashiers(db), (QStringList{"张三", "王五"}));
    QCOMPARE(shiftreport::rows(db, day, day, QStringLiteral("王五")).size(), 1);
    QCOMPARE(shiftreport::rows(db, day, day, QStringLiteral("全部")).size(), 3);
    QVERIFY(shiftreport::rows(db, day.addDays(1), day.addDays(2)).isEmpty());

    const shiftreport::Totals t = shiftreport::totals(db, day, day);
    QCOMPARE(t.shifts, 3);
    QCOMPARE(t.open, 1);
    QCOMPARE(t.difference, -3.0);
    QCOMPARE(t.takings.size(), 2);
    QCOMPARE(t.takings[0].method, payments::kCash);
    QCOMPARE(t.takings[0].amount, 65.0); // 45 + 20
    QCOMPARE(t.takings[1].amount, 20.0);
    QCOMPARE(shiftreport::totals(db, day, day, QStringLiteral("王五")).takings[0].amount, 45.0);
}

QTEST_GUILESS_MAIN(TestShiftReport)
#include "tst_shift_report.moc"
