// The list query and the row builder every table list is read with.
#include "core/ListRows.h"
#include "store/Database.h"
#include "support/TestSupport.h"

#include <QtTest>

using namespace merxa;

class TestListQuery : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void conditionsAndRowsAsDescribed_data();
    void conditionsAndRowsAsDescribed();
    void cellFormats();
};

namespace {
// 名称 is plain text, while 金额 and 日期 carry a money or date format; the fifth argument names the
// table column, as the 日子 column reads 日期.
QVector<ListColumn> columns()
{
    ListColumn name{QStringLiteral("名称"), 100};
    ListColumn amount{QStringLiteral("金额"), 80, Qt::AlignRight, QStringLiteral("money"), QStringLiteral("金额")};
    ListColumn day{QStringLiteral("日子"), 80, Qt::AlignLeft, QStringLiteral("date"), QStringLiteral("日期")};
    return {name, amount, day};
}
} // namespace

void TestListQuery::conditionsAndRowsAsDescribed_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<QStringList>("names");
    const QDate none;
    // Names come back trimmed, so the stored ' 丙'' ' reads as 丙'.
    QTest::newRow("all") << "" << "" << none << none << QStringList{"甲", "乙", "丙'", "丁"};
    QTest::newRow("text") << "名称" << " 乙 " << none << none << QStringList{"乙"};
    // The text matches part of a name and is bound, not spliced into the SQL, so a lone quote
    // finds 丙'.
    QTest::newRow("quote is bound") << "名称" << "'" << none << none << QStringList{"丙'"};
    // A field outside the offered list, here 日期, adds no condition.
    QTest::newRow("field not offered") << "日期" << "x" << none << none << QStringList{"甲", "乙", "丙'", "丁"};
    // Range ends are whole days, so 2024-03-03 18:30:00 falls inside a range ending on 3 March. A
    // missing end leaves that side open, and text and range must both hold, so 甲, dated 1 March,
    // is left out.
    QTest::newRow("range") << "" << "" << QDate(2024, 3, 2) << QDate(2024, 3, 3) << QStringList{"乙", "丙'"};
    QTest::newRow("from only") << "" << "" << QDate(2024, 3, 3) << none << QStringList{"丙'", "丁"};
    QTest::newRow("text and range") << "名称" << "甲" << QDate(2024, 3, 2) << none << QStringList{};
}

void TestListQuery::conditionsAndRowsAsDescribed()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(QStringList, names);
    test::TempShop shop;
    Database& db = shop.db();
    db.exec("CREATE TABLE 流水 (" + test::rowIdColumn(db) + ", 名称 TEXT, 金额 REAL, 日期 TEXT)");
    db.exec("INSERT INTO 流水 (名称, 金额, 日期) VALUES ('甲', 1.5, '2024-03-01'), ('乙', 2, '2024-03-02'), "
            "(' 丙'' ', 2.675, '2024-03-03 18:30:00'), ('丁', NULL, '2024-03-04')");
    ListQuery q = ListQuery::make({QStringLiteral("名称")}, field, text);
    if (from.isValid() || to.isValid())
        q.between(QStringLiteral("日期"), from, to);
    QStringList got;
    for (const ListRow& r : readList(db, QStringLiteral("流水"), columns(), q))
        got << r.first();
    QCOMPARE(got, names);
}

void TestListQuery::cellFormats()
{
    test::TempShop shop;
    Database& db = shop.db();
    db.exec("CREATE TABLE 流水 (" + test::rowIdColumn(db) + ", 名称 TEXT, 金额 REAL, 日期 TEXT)");
    // A NULL name shows empty and a NULL amount 0.00, a date that does not read as one stays as
    // stored, and 2.675 shows as 2.68 with the time cut from its date.
    db.exec("INSERT INTO 流水 (名称, 金额, 日期) VALUES (' 丙 ', 2.675, '2024-03-03 18:30:00'), (NULL, NULL, 'later')");
    const QVector<ListRow> rows = readList(db, QStringLiteral("流水"), columns());
    QCOMPARE(rows.at(0), ListRow({"丙", "2.68", "2024-03-03"}));
    QCOMPARE(rows.at(1), ListRow({"", "0.00", "later"}));
}

QTEST_GUILESS_MAIN(TestListQuery)
#include "tst_listquery.moc"
