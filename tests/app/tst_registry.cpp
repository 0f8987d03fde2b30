// The kinds registry and the rights table against what they describe: the
// schema, the histories, the reports, the menus and the rights.
#include "finance/Settlements.h"
#include "reports/Reports.h"
#include "shell/Navigation.h"
#include "stockdocs/HistoryKinds.h"
#include "store/DocumentKinds.h"
#include "store/Schema.h"
#include "store/UserRights.h"

#include <QSet>
#include <QtTest>

using namespace merxa;

class TestRegistry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void kindRowsAgreeWithTheSchema();
    void rightsMenusAndPanelsStayPaired();
    void everyKindHasItsHistoryReportMenuAndRight();
};

void TestRegistry::kindRowsAgreeWithTheSchema()
{
    // The rows state what the tables hold; a row and its tables never disagree.
    QSet<DocKind> ids;
    for (const DocumentKindDef& k : DocumentKinds::all()) {
        const char* name = qPrintable(k.name);
        QVERIFY2(!ids.contains(k.id), name);
        ids << k.id;
        QCOMPARE(&DocumentKinds::byId(k.id), &k);
        QCOMPARE(DocumentKinds::idOf(k.name), std::optional<DocKind>(k.id));
        const TableDef* header = Schema::table(k.headerTable);
        const TableDef* lines = Schema::table(k.lineTable);
        QVERIFY2(header && lines, name);
        const auto has = [](const TableDef* t, const char* column) {
            return t->columns.contains(QString::fromUtf8(column));
        };
        QVERIFY2(lines->columns.contains(k.lineKey), name);
        QCOMPARE(!k.kindValue.isEmpty(), has(header, "类别"));
        QVERIFY2(k.kindValue.isEmpty() || k.kindValue == k.name, name);
        QCOMPARE(!k.lineKindValue.isEmpty(), has(lines, "分类"));
        QVERIFY2(k.lineKindValue.isEmpty() || k.lineKindValue == k.name, name);
        QCOMPARE(k.holdable, has(header, "挂单"));
        QCOMPARE(k.costOnLines, has(lines, "成本价"));
        QCOMPARE(k.onlyCompletedPosts, has(header, "流程"));
        QCOMPARE(k.salesOnlyCompleted, k.onlyCompletedPosts && k.salesChannel > 0);
        QVERIFY2(k.listPriceColumn.isEmpty() == (k.lineShape == LineShape::None), name);
        QVERIFY2(k.listPriceColumn.isEmpty() || lines->columns.contains(k.listPriceColumn), name);
        QVERIFY2(k.party.isEmpty() || header->columns.contains(k.party), name);
        // Whatever goes out of stock is checked against the stock on hand.
        QCOMPARE(k.stockCheck, k.stockDirection < 0);
    }
    QCOMPARE(ids.size(), DocumentKinds::all().size());
    QVERIFY(!DocumentKinds::idOf(QStringLiteral("采购退货")));
}

void TestRegistry::rightsMenusAndPanelsStayPaired()
{
    // 用户 holds the rights in table order, each since the version of its row.
    const TableDef& users = *Schema::table(QStringLiteral("用户"));
    QStringList columns;
    QSet<QString> menus;
    for (const RightDef& r : UserRights::all()) {
        columns << r.column;
        QVERIFY2(r.since >= 1 && r.since <= Schema::CurrentVersion, qPrintable(r.column));
        QVERIFY2(users.columnsAt(r.since).contains(r.column), qPrintable(r.column));
        QVERIFY2(r.since == 1 || !users.columnsAt(r.since - 1).contains(r.column), qPrintable(r.column));
        if (r.menu.isEmpty()) {
            QCOMPARE(r.panel, 0);
            continue;
        }
        // Its menu entry exists, is gated by this right alone and opens the panel of the row.
        QVERIFY2(!menus.contains(r.menu), qPrintable(r.menu));
        menus << r.menu;
        QCOMPARE(UserRights::byMenu(r.menu), &r);
        const MenuEntry* e = Navigation::entry(r.menu);
        const bool isMenu = std::any_of(Navigation::menus().begin(), Navigation::menus().end(),
                                        [&](const MenuDef& m) { return m.objectName == r.menu; });
        QVERIFY2(e || isMenu, qPrintable(r.menu));
        if (e)
            QCOMPARE(e->panel, r.panel);
        if (r.panel)
            QVERIFY2(!Navigation::panelTitle(r.panel).isEmpty(), qPrintable(r.column));
    }
    QCOMPARE(Schema::rightColumns(), columns);
    QCOMPARE(users.columns, QStringList({QStringLiteral("编号"), QStringLiteral("名称"), QStringLiteral("密码")}) + columns);
    // Every panel an entry opens is opened by a gated entry, so no panel is free of rights.
    for (const MenuEntry& e : Navigation::entries())
        if (e.panel)
            QVERIFY2(UserRights::byMenu(e.objectName), qPrintable(e.objectName));
}

void TestRegistry::everyKindHasItsHistoryReportMenuAndRight()
{
    const auto opensPanel = [](int panel) {
        for (const MenuEntry& e : Navigation::entries())
            if (e.panel == panel && UserRights::byMenu(e.objectName))
                return true;
        return false;
    };
    for (const DocumentKindDef& k : DocumentKinds::all()) {
        const char* name = qPrintable(k.name);
        // Its history browser, in its history panel, reached by a gated entry.
        const history::HistoryKindDef& h = history::kindDef(k.id);
        QCOMPARE(h.kind, k.name);
        QCOMPARE(h.panel, k.historyPanel);
        QCOMPARE(h.entry, k.screen);
        QVERIFY2(opensPanel(k.historyPanel), name);
        // Its line report; payments and receipts have lines of no goods and none.
        const reports::ReportDef* r = reports::forKind(k.id);
        QCOMPARE(r != nullptr, k.screen != DocScreen::Settlement);
        if (r) {
            QCOMPARE(r->panel, k.reportPanel);
            QCOMPARE(&r->kind(), &k);
            QVERIFY2(opensPanel(k.reportPanel), name);
        } else {
            QCOMPARE(k.reportPanel, 0);
            QCOMPARE(&SettlementSides::byKind(k.id), SettlementSides::byKindName(k.name));
            QCOMPARE(SettlementSides::byKind(k.id).prefix, k.prefix);
        }
        // Its own menu entry, gated by its right: a till kind's opens the
        // till (and sets the kind), the others' the kind's history.
        const MenuEntry* e = Navigation::entry(k.menuEntry);
        QVERIFY2(e, name);
        const RightDef* right = UserRights::byMenu(k.menuEntry);
        QVERIFY2(right, name);
        QCOMPARE(right->column, k.right);
        const int panel = k.screen == DocScreen::Till           ? Panels::Till
                          : k.screen == DocScreen::DeliveryTill ? Panels::DeliveryTill
                                                                : k.historyPanel;
        QCOMPARE(e->panel, panel);
        QVERIFY2(e->kind.isEmpty() || e->kind == k.name, name);
        QCOMPARE(Navigation::tillPanel(k.name), panel == k.historyPanel ? 0 : panel);
    }
}

QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
