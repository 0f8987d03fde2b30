// The history browsers over every kind: which header rows a browser lists
// (its kind, posted only, the search item whitelist, bound texts, the date
// range), the lines of one document, the stored condition, and the delete
// that takes a posted document back or refuses one with repayments.
#include "stockdocs/DocumentStore.h"
#include "stockdocs/HistoryBrowser.h"
#include "store/DocumentKinds.h"
#include "store/Format.h"
#include "support/PostedDocument.h"
#include "support/ScriptedPrompt.h"
#include "support/ShopData.h"
#include "support/TestSupport.h"

#include <QtTest>

using namespace merxa;
using namespace merxa::test;
using history::HistoryKindDef;

// Qt Test runs each private slot as one test, and a slot ending in _data fills the rows that the
// same-named test reads back with QFETCH.
class TestHistory : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tableMatchesTheDocumentKinds();
    void headerFilters_data();
    void headerFilters();
    void deliveryFlowItemSearchesTheFlowColumn();
    void linesOfTheSelectedDocument_data();
    void linesOfTheSelectedDocument();
    void deleteTakesThePostingBack_data();
    void deleteTakesThePostingBack();
    void deleteRefusedWithRepayments();
    void deleteOfARetailSaleTakesThePointsBack();
    void settlementDeleteGoesThroughItsHook();
    void longListIsReadInPages();
};

namespace {

// The name mixes a quote with the LIKE characters % and _, so the search cases can show a quote
// matched as plain text while % and _ keep their wildcard meaning.
const QString kOdd = QStringLiteral("王'5%_x");

// A header row of the browser's table; the party column of a settlement
// history, the 操作员 of the others, carries who.
void addHeader(Database& db, const HistoryKindDef& def, const QString& number, const QString& date,
               const QString& who, bool held = false, const QString& kindValue = {})
{
    QVariantMap h{{QStringLiteral("单号"), number}, {QStringLiteral("日期"), date}};
    // Settlement kinds name their party column after partyTable. The other kinds keep who in 操作员,
    // which is the column the search item 操作员 filters on.
    if (def.partyTable.isEmpty())
        h.insert(QStringLiteral("操作员"), who);
    else
        h.insert(def.partyTable, who);
    // With an explicit kindValue such as 其他, the row is stored in the same table as a document of
    // another kind, and the browser must never list it.
    if (!def.kindValue.isEmpty())
        h.insert(QStringLiteral("类别"), kindValue.isEmpty() ? def.kindValue : kindValue);
    // Only posted-only kinds get a 挂单 column. A held row (Y) must stay out of every list that
    // headerFilters and longListIsReadInPages check.
    if (def.postedOnly)
        h.insert(QStringLiteral("挂单"), held ? QStringLiteral("Y") : QStringLiteral("N"));
    db.insert(def.headerTable, h);
}

void addLine(Database& db, const HistoryKindDef& def, const QString& number, const QString& code)
{
    // The line points back to its header through def.lineKey, which is not always 单号 (付款 uses
    // 付款单号).
    QVariantMap l{{def.lineKey, number}};
    if (def.partyTable.isEmpty())
        l.insert(QStringLiteral("商品编号"), code);
    else
        l.insert(QStringLiteral("单号"), code); // the settled document
    db.insert(def.lineTable, l);
}

// Drains a paged fetcher into one vector and returns the number column of every row. An empty
// fetcher yields an empty list.
QStringList numbers(ListModel::Fetcher fetch)
{
    QVector<ListRow> rows;
    // A page size of 2 makes even three rows take several calls, so the paging path runs in every
    // comparison.
    while (fetch && fetch(rows, 2)) {
    }
    QStringList out;
    for (const ListRow& r : rows)
        out << r.at(history::kNumberColumn);
    return out;
}

// The kind names in the order history::kinds() gives them; they serve as the data rows shared by
// several tests.
QStringList allKinds()
{
    QStringList k;
    for (const HistoryKindDef& d : history::kinds())
        k << d.kind;
    return k;
}


} // namespace

// Each browser must sit on the same header and line tables as its DocumentKinds entry. panelDef
// must hand back that very def (compared by address). No control name may repeat across kinds,
// with empty names skipped.
void TestHistory::tableMatchesTheDocumentKinds()
{
    // Eleven browsers, each on its kind's tables; the controls are unique.
    QCOMPARE(history::kinds().size(), 11);
    QSet<QString> names;
    for (const HistoryKindDef& d : history::kinds()) {
        const DocumentKindDef* k = DocumentKinds::byName(d.kind);
        QVERIFY2(k, qPrintable(d.kind));
        QCOMPARE(d.headerTable, k->headerTable);
        QCOMPARE(d.lineTable, k->lineTable);
        QCOMPARE(history::panelDef(d.panel), &d);
        for (const QString& n : {d.chooser, d.text, d.fromDate, d.toDate, d.headerList, d.lineList, d.queryButton})
            if (!n.isEmpty()) {
                QVERIFY2(!names.contains(n), qPrintable(n));
                names << n;
            }
        QVERIFY(!d.printTitle.isEmpty());
    }
    // Spot checks of single entries: 付款 links its lines by 付款单号, 盘点 has no kind value, 报废 is not
    // posted-only while 零售退货 is.
    QCOMPARE(history::kindDef(QStringLiteral("付款"))->lineKey, QStringLiteral("付款单号"));
    QCOMPARE(history::kindDef(QStringLiteral("盘点"))->kindValue, QString());
    QVERIFY(!history::kindDef(QStringLiteral("报废"))->postedOnly);
    QVERIFY(history::kindDef(QStringLiteral("零售退货"))->postedOnly);
}

void TestHistory::headerFilters_data()
{
    QTest::addColumn<QString>("kind");
    for (const QString& k : allKinds())
        QTest::newRow(k.toUtf8().constData()) << k;
}

// N1 to N3 are the posted rows dated 4 to 6 January. H1 (held) and K1 (another 类别) are added only
// where the def has those columns, and no case may return either of them.
void TestHistory::headerFilters()
{
    QFETCH(QString, kind);
    const HistoryKindDef& def = *history::kindDef(kind);
    TempShop shop;
    Database& db = shop.db();
    addHeader(db, def, QStringLiteral("N1"), QStringLiteral("2026-01-04"), QStringLiteral("张三"));
    addHeader(db, def, QStringLiteral("N2"), QStringLiteral("2026-01-05"), kOdd);
    addHeader(db, def, QStringLiteral("N3"), QStringLiteral("2026-01-06"), QStringLiteral("张三"));
    if (def.postedOnly)
        addHeader(db, def, QStringLiteral("H1"), QStringLiteral("2026-01-05"), kOdd, true);
    if (!def.kindValue.isEmpty())
        addHeader(db, def, QStringLiteral("K1"), QStringLiteral("2026-01-05"), kOdd, false, QStringLiteral("其他"));
    const QDate from(2026, 1, 1), to(2026, 1, 31);

    // Before any condition is set, headers() lists only N1 to N3, so H1 and K1 are already
    // filtered out.
    HistoryBrowser b(db, def);
    // Opened before any query: every posted document of the kind, as stored.
    QCOMPARE(numbers(b.headers()), (QStringList{"N1", "N2", "N3"}));

    struct Case {
        const char* name;
        QString item, text;
        QDate from, to;
        QStringList expected;
    };
    // Settlement kinds pass an empty item; the same text cases must still find N2 through the
    // party column that addHeader filled.
    const QString item = def.partyTable.isEmpty() ? QStringLiteral("操作员") : QString();
    // Worked cases: "王_5" matches "王'5" inside kOdd because _ stands for any one character. The
    // unknown item 密码 drops the text for operator kinds, giving all three rows, and gives nothing
    // for settlement kinds. 张 from the 5th to the 9th leaves N3, because N1 (张三) is dated the 4th.
    const QList<Case> cases{
        {"quote and % are plain text", item, QStringLiteral("'5%"), from, to, {"N2"}},
        {"% and _ still match any", item, QStringLiteral("王_5"), from, to, {"N2"}},
        {"a quote alone", item, QStringLiteral("'"), from, to, {"N2"}},
        {"no match", item, QStringLiteral("' OR '1'='1"), from, to, {}},
        {"unknown item: no text condition", QStringLiteral("密码"), QStringLiteral("zzz"), from, to,
         def.partyTable.isEmpty() ? QStringList{"N1", "N2", "N3"} : QStringList{}},
        {"both bounds inclusive", item, QString(), QDate(2026, 1, 4), QDate(2026, 1, 5), {"N1", "N2"}},
        {"one day", item, QString(), QDate(2026, 1, 6), QDate(2026, 1, 6), {"N3"}},
        {"before every document", item, QString(), QDate(2025, 1, 1), QDate(2026, 1, 3), {}},
        {"text and dates together", item, QStringLiteral("张"), QDate(2026, 1, 5), QDate(2026, 1, 9), {"N3"}},
    };
    // Each condition replaces the previous one and is stored, so storedCondition() reports active
    // right after setCondition.
    for (const Case& c : cases) {
        b.setCondition(c.item, c.text, c.from, c.to);
        QVERIFY2(b.storedCondition().isActive(), c.name);
        QCOMPARE(numbers(b.headers()), c.expected);
    }
    // The stored condition lasts until it is emptied.
    QCOMPARE(numbers(b.headers()), cases.last().expected);
    b.clearCondition();
    QCOMPARE(numbers(b.headers()), (QStringList{"N1", "N2", "N3"}));
}

// The search item 当前流程 is mapped to the column 流程. The raw column name 流程 is not an item, so
// searchField returns empty for it.
void TestHistory::deliveryFlowItemSearchesTheFlowColumn()
{
    const HistoryKindDef& def = *history::kindDef(QStringLiteral("配送"));
    QCOMPARE(history::searchField(def, QStringLiteral("当前流程")), QStringLiteral("流程"));
    QCOMPARE(history::searchField(def, QStringLiteral("流程")), QString());
    TempShop shop;
    addHeader(shop.db(), def, QStringLiteral("P1"), QStringLiteral("2026-02-01"), QStringLiteral("甲"));
    addHeader(shop.db(), def, QStringLiteral("P2"), QStringLiteral("2026-02-01"), QStringLiteral("甲"));
    // P1 is set to 送货中 and P2 to 交易完成. Searching 完成 then finds only P2, since the text is matched
    // as a part of the value.
    shop.db().exec(QStringLiteral("UPDATE 配送单 SET 流程=CASE 单号 WHEN 'P1' THEN '送货中' ELSE '交易完成' END"));
    HistoryBrowser b(shop.db(), def);
    b.setCondition(QStringLiteral("当前流程"), QStringLiteral("完成"), QDate(2026, 2, 1), QDate(2026, 2, 1));
    QCOMPARE(numbers(b.headers()), QStringList{"P2"});
    // The list shows the flow under its heading 当前流程.
    QVector<ListRow> rows;
    // An empty condition lists all rows in stored order. Row 0 is P1, and its column 2, headed
    // 当前流程, shows 送货中.
    history::headerRows(shop.db(), def, {})(rows, 10);
    QCOMPARE(def.headerColumns.at(2).heading, QStringLiteral("当前流程"));
    QCOMPARE(rows.at(0).at(2), QStringLiteral("送货中"));
}

void TestHistory::linesOfTheSelectedDocument_data()
{
    headerFilters_data();
}

// N10 shares the prefix N1, so a prefix match would also pull in G9. N1's lines must come back as
// G1 then G2, in insertion order, even though N10's line was written between them.
void TestHistory::linesOfTheSelectedDocument()
{
    QFETCH(QString, kind);
    const HistoryKindDef& def = *history::kindDef(kind);
    TempShop shop;
    Database& db = shop.db();
    addHeader(db, def, QStringLiteral("N1"), QStringLiteral("2026-01-04"), QStringLiteral("甲"));
    addHeader(db, def, QStringLiteral("N10"), QStringLiteral("2026-01-04"), QStringLiteral("甲"));
    addLine(db, def, QStringLiteral("N1"), QStringLiteral("G1"));
    addLine(db, def, QStringLiteral("N10"), QStringLiteral("G9"));
    addLine(db, def, QStringLiteral("N1"), QStringLiteral("G2"));
    // By the exact number, in the order written; nothing for no number.
    HistoryBrowser b(db, def);
    const QVector<ListRow> lines = b.lines(QStringLiteral("N1"));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0).at(0), QStringLiteral("G1"));
    QCOMPARE(lines.at(1).at(0), QStringLiteral("G2"));
    QCOMPARE(lines.at(0).size(), def.lineColumns.size());
    // An empty number and the bare prefix N both return no lines at all.
    QVERIFY(b.lines(QString()).isEmpty());
    QVERIFY(b.lines(QStringLiteral("N")).isEmpty());
}

void TestHistory::deleteTakesThePostingBack_data()
{
    QTest::addColumn<QString>("kind");
    // Opening stock is 10 and each document posts 3. Incoming kinds end at 13, outgoing kinds at
    // 7, and 盘点 leaves 10.
    QTest::addColumn<double>("moved"); // stock after the posting of 3
    QTest::newRow("采购入库") << QStringLiteral("采购入库") << 13.0;
    QTest::newRow("入库退货") << QStringLiteral("入库退货") << 7.0;
    QTest::newRow("零售") << QStringLiteral("零售") << 7.0;
    QTest::newRow("零售退货") << QStringLiteral("零售退货") << 13.0;
    QTest::newRow("配送 交易完成") << QStringLiteral("配送") << 7.0;
    QTest::newRow("批发销售") << QStringLiteral("批发销售") << 7.0;
    QTest::newRow("批发退货") << QStringLiteral("批发退货") << 13.0;
    QTest::newRow("报废") << QStringLiteral("报废") << 7.0;
    QTest::newRow("盘点 moves nothing") << QStringLiteral("盘点") << 10.0;
}

// The delete must restore both the quantity and the value that setStock gave: 10 units worth
// 100.00.
void TestHistory::deleteTakesThePostingBack()
{
    QFETCH(QString, kind);
    QFETCH(double, moved);
    TempShop shop;
    Database& db = shop.db();
    addGoods(db, QStringLiteral("A"), 15);
    setStock(db, QStringLiteral("A"), 10, 100, 10);
    const QString number = postDocument(db, kind, 3);
    QCOMPARE(stock(db, QStringLiteral("A")).quantity, moved);

    const HistoryKindDef& def = *history::kindDef(kind);
    HistoryBrowser b(db, def);
    ScriptedPrompt prompt;
    // No: nothing deleted, but the search is reset all the same.
    b.setCondition(QStringLiteral("单号"), QStringLiteral("none"), {}, {});
    prompt.answers = {Prompt::Answer::No};
    QCOMPARE(b.remove(number, prompt), HistoryBrowser::Removal::Declined);
    QCOMPARE(prompt.last(), QStringLiteral("确定要删除下列历史单据吗？"));
    // The question defaults to No, so a confirm without a choice deletes nothing.
    QCOMPARE(prompt.defaultAnswers, QList<Prompt::Answer>{Prompt::Answer::No});
    QVERIFY(!b.storedCondition().isActive());
    QCOMPARE(numbers(b.headers()), QStringList{number});

    prompt.answers = {Prompt::Answer::Yes};
    QCOMPARE(b.remove(number, prompt), HistoryBrowser::Removal::Removed);
    // One question from the No and one from the Yes; a successful delete adds no message of its
    // own.
    QCOMPARE(prompt.shown.size(), 2); // the two questions, no other message
    QCOMPARE(numbers(b.headers()), QStringList());
    QVERIFY(b.lines(number).isEmpty());
    const StockRow s = stock(db, QStringLiteral("A"));
    QCOMPARE(s.quantity, 10.0);
    QCOMPARE(fmtMoney(s.value), QStringLiteral("100.00"));

    // No row chosen: no question, the search is reset.
    b.setCondition(QStringLiteral("单号"), QStringLiteral("x"), {}, {});
    // An empty number returns NothingChosen before any question is shown, and the stored condition
    // is cleared all the same.
    QCOMPARE(b.remove(QString(), prompt), HistoryBrowser::Removal::NothingChosen);
    QCOMPARE(prompt.shown.size(), 2);
    QVERIFY(!b.storedCondition().isActive());
}

// One document of 1 unit per kind, each given a 还款金额 of 5. Even after a Yes, remove refuses with a
// message and leaves the header, its one line and the stock as they were.
void TestHistory::deleteRefusedWithRepayments()
{
    TempShop shop;
    Database& db = shop.db();
    addGoods(db, QStringLiteral("A"), 15);
    setStock(db, QStringLiteral("A"), 10, 100, 10);
    for (const QString& kind : {QStringLiteral("采购入库"), QStringLiteral("零售"), QStringLiteral("批发销售")}) {
        const QString number = postDocument(db, kind, 1);
        const HistoryKindDef& def = *history::kindDef(kind);
        db.exec(QStringLiteral("UPDATE %1 SET 还款金额=5 WHERE 单号=?").arg(def.headerTable), {number});
        const double before = stock(db, QStringLiteral("A")).quantity;
        HistoryBrowser b(db, def);
        ScriptedPrompt prompt;
        prompt.answers = {Prompt::Answer::Yes};
        QCOMPARE(b.remove(number, prompt), HistoryBrowser::Removal::HasRepayments);
        QCOMPARE(prompt.last(), QStringLiteral("该单据已有收款或付款记录，不能删除。"));
        QCOMPARE(numbers(b.headers()), QStringList{number});
        QCOMPARE(b.lines(number).size(), 1);
        QCOMPARE(stock(db, QStringLiteral("A")).quantity, before);
    }
}

// The sale of 2 raises M1's points to 35. The delete must bring them back to 5, the figure
// addMember started with.
void TestHistory::deleteOfARetailSaleTakesThePointsBack()
{
    TempShop shop;
    Database& db = shop.db();
    setPointsRule(db, QStringLiteral("1"), QStringLiteral("N"));
    addGoods(db, QStringLiteral("A"), 15);
    setStock(db, QStringLiteral("A"), 10, 100, 10);
    addMember(db, QStringLiteral("M1"), QStringLiteral("无"), 1.0, 5);
    const QString number = postDocument(db, QStringLiteral("零售"), 2, QStringLiteral("M1"));
    QCOMPARE(memberPoints(db, QStringLiteral("M1")), 35.0);
    HistoryBrowser b(db, *history::kindDef(QStringLiteral("零售")));
    ScriptedPrompt prompt;
    // Without the points step the delete is refused whole.
    prompt.answers = {Prompt::Answer::Yes};
    // Without the memberPoints step, remove throws DbError and nothing is changed: the points stay
    // 35 and the 零售单 row stays stored.
    QVERIFY_THROWS_EXCEPTION(DbError, b.remove(number, prompt));
    QCOMPARE(memberPoints(db, QStringLiteral("M1")), 35.0);
    QCOMPARE(count(db, QStringLiteral("零售单")), 1);
    b.memberPoints = &MemberPoints::postingStep();
    prompt.answers = {Prompt::Answer::Yes};
    QCOMPARE(b.remove(number, prompt), HistoryBrowser::Removal::Removed);
    QCOMPARE(memberPoints(db, QStringLiteral("M1")), 5.0);
}

// With no removeSettlement hook, a confirmed delete returns NotConnected, tells the user nothing
// was deleted, and keeps the 付款单 row.
void TestHistory::settlementDeleteGoesThroughItsHook()
{
    TempShop shop;
    Database& db = shop.db();
    const HistoryKindDef& def = *history::kindDef(QStringLiteral("付款"));
    addHeader(db, def, QStringLiteral("FKD00000001"), QStringLiteral("2026-01-04"), QStringLiteral("甲"));
    addLine(db, def, QStringLiteral("FKD00000001"), QStringLiteral("CGD00000001"));
    HistoryBrowser b(db, def);
    ScriptedPrompt prompt;
    // Without the settlement removal nothing is deleted, and the user is told.
    prompt.answers = {Prompt::Answer::Yes};
    QCOMPARE(b.remove(QStringLiteral("FKD00000001"), prompt), HistoryBrowser::Removal::NotConnected);
    QVERIFY(prompt.last().contains(QStringLiteral("没有删除")));
    QCOMPARE(count(db, QStringLiteral("付款单")), 1);

    QStringList asked;
    // The hook records every number it is asked about and succeeds only for FKD00000001.
    b.removeSettlement = [&](const QString& n) {
        asked << n;
        return n == QStringLiteral("FKD00000001");
    };
    // The answer No stops remove before the hook, so asked stays empty.
    prompt.answers = {Prompt::Answer::No};
    QCOMPARE(b.remove(QStringLiteral("FKD00000001"), prompt), HistoryBrowser::Removal::Declined);
    QVERIFY(asked.isEmpty());
    // One Yes for each of the two removes. FKD9 has no stored header but still reaches the hook,
    // which refuses it, so remove returns Refused.
    prompt.answers = {Prompt::Answer::Yes, Prompt::Answer::Yes};
    QCOMPARE(b.remove(QStringLiteral("FKD00000001"), prompt), HistoryBrowser::Removal::Removed);
    QCOMPARE(b.remove(QStringLiteral("FKD9"), prompt), HistoryBrowser::Removal::Refused);
    QCOMPARE(asked, (QStringList{"FKD00000001", "FKD9"}));
}

// Of 25 headers, i = 4, 9, 14, 19 and 24 are held, which leaves 20 expected numbers. They are
// padded to eight digits, PFD00000000 up to PFD00000024, so their text order matches the insert
// order.
void TestHistory::longListIsReadInPages()
{
    // A page holds at most what was asked; the pages together list each
    // document once, in the order stored, held ones left out.
    TempShop shop;
    Database& db = shop.db();
    const HistoryKindDef& def = *history::kindDef(QStringLiteral("批发销售"));
    QStringList expected;
    // All the inserts are committed together in one transaction.
    Transaction tx(db);
    for (int i = 0; i < 25; ++i) {
        const QString n = QStringLiteral("PFD%1").arg(i, 8, 10, QLatin1Char('0'));
        addHeader(db, def, n, QStringLiteral("2026-03-01"), QStringLiteral("甲"), i % 5 == 4);
        if (i % 5 != 4)
            expected << n;
    }
    tx.commit();
    auto fetch = history::headerRows(db, def, {});
    QVector<ListRow> rows;
    // Each call appends up to 7 rows to the same vector and returns true while rows were added;
    // the first page fills exactly 7.
    QVERIFY(fetch(rows, 7));
    QCOMPARE(rows.size(), 7);
    // A document added after the list was opened is not a surprise row of a later page.
    addHeader(db, def, QStringLiteral("PFD99999999"), QStringLiteral("2026-03-01"), QStringLiteral("甲"));
    while (fetch(rows, 7)) {
    }
    QStringList got;
    for (const ListRow& r : rows)
        got << r.at(0);
    QCOMPARE(got, expected);
}

// The browser tests need no widgets, so a core application is enough.
QTEST_GUILESS_MAIN(TestHistory)
#include "tst_history.moc"
