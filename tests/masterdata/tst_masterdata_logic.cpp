/*
 * Qt Test cases that check the master-data rules against a fresh shop database per case. The areas
 * covered are the category tree's loading, save order, key numbering and root protection; goods
 * listing, filtering, saving, deletion and picture copying; and the shared record logic for
 * brands, units, suppliers, customers and employees. Each case seeds rows with the helpers in the
 * anonymous namespaces or with Database::insert, calls the library, then compares the return
 * value, the messages ScriptedPrompt recorded and the rows left in the tables. ScriptedPrompt's
 * answers list supplies replies to confirmations, and its shown, titles and last() expose what was
 * displayed.
 */
#include "masterdata/CategoryTree.h"
#include "masterdata/Goods.h"
#include "masterdata/MasterLists.h"
#include "store/Database.h"
#include "store/Schema.h"
#include "support/ScriptedPrompt.h"
#include "support/ShopData.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using namespace merxa;
using merxa::test::ScriptedPrompt;
using merxa::test::TempShop;

namespace {

// Replaces the whole category table with the given rows, in the given order, so rowid order equals
// list order. Each row is key, parent, text and an optional image index that defaults to 2 when
// the fourth entry is missing. An empty list leaves the table empty.
void setCategories(Database& db, const QList<QStringList>& rows)
{
    db.exec(QStringLiteral("DELETE FROM 商品类别"));
    for (const QStringList& r : rows)
        db.exec(QStringLiteral("INSERT INTO 商品类别 (\"key\",\"parent\",\"text\",\"image\",\"selectedimage\") "
                               "VALUES (?,?,?,?,1)"),
                {r[0], r[1], r[2], r.value(3, QStringLiteral("2")).toInt()});
}

// Reads the category rows back in rowid order as "key<parent" strings, for example "4_<2_". One
// comparison therefore checks both the parent links and the order in which save() wrote the rows.
QStringList storedKeys(Database& db)
{
    QStringList out;
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT \"key\", \"parent\" FROM 商品类别 ORDER BY rowid")))
        out << r.value(QStringLiteral("key")).toString() + u'<' + r.value(QStringLiteral("parent")).toString();
    return out;
}

// Inserts one goods row with a fixed retail price of 12.5 and a fixed expiry date. The name falls
// back to the code when it is empty, and the brand is empty by default.
void addGoods(Database& db, const QString& code, const QString& category, const QString& name = QString(),
              const QString& brand = QString())
{
    db.insert(QStringLiteral("商品信息"), {{QStringLiteral("商品编号"), code},
                                          {QStringLiteral("商品名称"), name.isEmpty() ? code : name},
                                          {QStringLiteral("商品类别"), category},
                                          {QStringLiteral("商品品牌"), brand},
                                          {QStringLiteral("零售价"), 12.5},
                                          {QStringLiteral("过期日期"), QStringLiteral("2027-01-31")}});
}

// Drains a fetcher through a ListModel that uses the goods list columns and returns the code
// column. The small default batch of 2 makes fetchAll() pull several pages, so the results show
// how rows join across batch boundaries.
QStringList codes(ListModel::Fetcher f, int batch = 2)
{
    ListModel m;
    m.setColumns(goods::listColumns());
    m.setSource(std::move(f), batch);
    m.fetchAll();
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.cell(r, goods::ColCode);
    return out;
}

} // namespace

// QtTest runs each private slot as one case; a slot ending in _data supplies the rows for the slot
// of the same name.
class TestMasterdataLogic : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void treeLoadsInTableOrderAndSavesPreOrder();
    void treeKeysIconsAndRootProtection();
    void treeRenameRefusesAnyExistingName();
    void categoryFilterAppendsPerNameWithDuplicates();
    void goodsQueryBindsTextAndListsLazily();
    void goodsSaveRules_data();
    void goodsSaveRules();
    void goodsDeleteLeavesStock();
    void pictureIsCopiedIntoFolder();
    void attributeCodesAndSaving();
    void walkInCustomerStays();
    void partnerRequiredFieldsInOrder_data();
    void partnerRequiredFieldsInOrder();
    void partnerEmptyOptionalFields();
    void partnerCodesAndQuery();
    void codeInUseRefused_data();
    void codeInUseRefused();
    void rowsChangedByIdentity();
};

void TestMasterdataLogic::treeLoadsInTableOrderAndSavesPreOrder()
{
    TempShop shop;
    // Stored out of pre-order on purpose: the child of 2_ comes after 3_.
    setCategories(shop.db(), {{"1_", "0_", "全部"}, {"2_", "1_", "食品", "3"}, {"3_", "1_", "饮料", "3"},
                              {"4_", "2_", "饼干", "4"}, {"5_", "9_", "孤儿", "3"}});
    // The child 4_ is stored after 3_, and 5_ names a parent, 9_, that does not exist.
    CategoryTree t = CategoryTree::load(shop.db());
    QCOMPARE(t.topLevel().size(), size_t(1));
    // The three children are 2_, 3_ and the orphan 5_.
    QCOMPARE(t.root()->children.size(), size_t(3)); // the orphan hangs below the root
    // Depth counts from the root at 0: 1_ is 0, 2_ is 1, 4_ is 2.
    QCOMPARE(CategoryTree::depth(t.find("4_")), 2);
    t.save(shop.db());
    // Save writes in pre-order, so 4_ follows its parent 2_ and comes before 3_; the orphan is
    // written with its parent changed to 1_.
    QCOMPARE(storedKeys(shop.db()), QStringList({"1_<0_", "2_<1_", "4_<2_", "3_<1_", "5_<1_"}));

    // Deleting a node takes its subtree; the rest stays in pre-order.
    QVERIFY(t.remove("2_"));
    // Removing 2_ took its descendant 4_ with it.
    QVERIFY(!t.find("4_"));
    t.save(shop.db());
    QCOMPARE(storedKeys(shop.db()), QStringList({"1_<0_", "3_<1_", "5_<1_"}));
    // allNames follows the same saved order.
    QCOMPARE(CategoryTree::load(shop.db()).allNames(), QStringList({"全部", "饮料", "孤儿"}));
}

void TestMasterdataLogic::treeKeysIconsAndRootProtection()
{
    TempShop shop;
    setCategories(shop.db(), {});
    // With no rows at all the first key is 1_, and adding below a key that does not exist returns
    // an empty string.
    CategoryTree empty = CategoryTree::load(shop.db());
    QCOMPARE(empty.nextKey(), QStringLiteral("1_"));
    QVERIFY(empty.addChild("1_").isEmpty());

    setCategories(shop.db(), {{"1_", "0_", "全部"}, {"10_", "1_", "食品", "3"}, {"2_", "10_", "饼干", "4"}});
    CategoryTree t = CategoryTree::load(shop.db());
    // Keys are compared by their numeric part, so 10_ beats 2_; a plain text maximum would pick
    // "2_" and give "3_".
    QCOMPARE(t.nextKey(), QStringLiteral("11_")); // numeric, not text, maximum

    // The new child takes its key from nextKey(), and its text is a fixed prefix followed by that
    // key.
    const QString child = t.addChild("2_"); // below a node at depth 2
    QCOMPARE(child, QStringLiteral("11_"));
    QCOMPARE(t.find(child)->text, QStringLiteral("子类别 11_"));
    QCOMPARE(t.find(child)->image, 5);
    QCOMPARE(t.find(child)->selectedImage, 1);

    // The sibling gets the next key, 12_, and hangs under 10_'s parent, 1_.
    const QString sib = t.addSibling("10_");
    QCOMPARE(t.find(sib)->text, QStringLiteral("Next 12_"));
    QCOMPARE(t.find(sib)->image, 3);
    QCOMPARE(t.find(sib)->parent, t.find("1_"));

    // The root can get neither a sibling nor be removed, but it can still get children; the child
    // it gets here takes key 13_.
    QVERIFY(t.addSibling("1_").isEmpty());
    QVERIFY(!t.remove("1_"));
    QVERIFY(!t.addChild("1_").isEmpty());
    t.save(shop.db());
    // 11_ is written right after its parent 2_, while 12_ and 13_ follow 10_'s subtree under 1_ in
    // the order they were created.
    QCOMPARE(storedKeys(shop.db()),
             QStringList({"1_<0_", "10_<1_", "2_<10_", "11_<2_", "12_<1_", "13_<1_"}));
}

void TestMasterdataLogic::treeRenameRefusesAnyExistingName()
{
    TempShop shop;
    setCategories(shop.db(), {{"1_", "0_", "全部"}, {"2_", "1_", "食品", "3"}});
    CategoryTree t = CategoryTree::load(shop.db());
    // Any name already in the tree is refused, including the node's own current name.
    QCOMPARE(t.rename("2_", "全部"), CategoryTree::Rename::Duplicate);
    QCOMPARE(t.rename("2_", "食品"), CategoryTree::Rename::Duplicate); // its own old name too
    // A name made only of spaces is reported as Empty rather than Duplicate.
    QCOMPARE(t.rename("2_", "  "), CategoryTree::Rename::Empty);
    // Spaces at the ends make no other name.
    QCOMPARE(t.rename("2_", " 全部 "), CategoryTree::Rename::Duplicate);
    QCOMPARE(t.rename("2_", "食品  "), CategoryTree::Rename::Duplicate);
    // Refused renames leave the stored text unchanged.
    QCOMPARE(t.find("2_")->text, QStringLiteral("食品"));
    // An accepted name is stored trimmed.
    QCOMPARE(t.rename("2_", " 零食 "), CategoryTree::Rename::Done);
    QCOMPARE(t.find("2_")->text, QStringLiteral("零食"));
    t.save(shop.db());
    QCOMPARE(CategoryTree::load(shop.db()).subtreeNames("1_"), QStringList({"全部", "零食"}));
}

void TestMasterdataLogic::categoryFilterAppendsPerNameWithDuplicates()
{
    TempShop shop;
    Database& db = shop.db();
    setCategories(db, {{"1_", "0_", "全部商品"}, {"2_", "1_", "饮料", "3"}, {"3_", "2_", "碳酸饮料", "4"},
                       {"4_", "1_", "食品", "3"}});
    addGoods(db, "A", "碳酸饮料");
    addGoods(db, "B", "饮料");
    addGoods(db, "C", "食品");
    addGoods(db, "D", "碳酸饮料");
    addGoods(db, "E", "其他");
    CategoryTree t = CategoryTree::load(db);
    // subtreeNames lists the node itself and then its descendants in pre-order.
    QCOMPARE(t.subtreeNames("1_"), QStringList({"全部商品", "饮料", "碳酸饮料", "食品"}));
    // Batches of 2 cut through the segments; order is per name, then table order.
    QCOMPARE(codes(goods::byCategories(db, t.subtreeNames("1_"))), QStringList({"A", "B", "D", "A", "D", "C"}));
    QCOMPARE(codes(goods::byCategories(db, t.subtreeNames("3_"))), QStringList({"A", "D"}));
    // An unknown name yields an empty list, not an error.
    QCOMPARE(codes(goods::byCategories(db, {"无此类"})), QStringList());
    // The stored query condition does not apply to the filter: it is its own source.
}

void TestMasterdataLogic::goodsQueryBindsTextAndListsLazily()
{
    TempShop shop;
    Database& db = shop.db();
    for (int i = 0; i < 7; ++i)
        addGoods(db, QStringLiteral("G%1").arg(i), "食品", QStringLiteral("名%1").arg(i),
                 i % 2 ? QStringLiteral("康'师") : QStringLiteral("统一"));

    ListModel m;
    m.setColumns(goods::listColumns());
    // With a batch of 3 only G0 to G2 are loaded at first, and more rows remain to fetch.
    m.setSource(goods::allGoods(db, {}), 3);
    QCOMPARE(m.rowCount(), 3);
    QVERIFY(m.canFetchMore({}));
    // A row added while the list is open is shown by the screen that added
    // it; the later batches do not bring it a second time.
    addGoods(db, QStringLiteral("NEW"), "食品");
    m.appendRow({QStringLiteral("NEW")});
    m.fetchAll();
    // The count is 3 fetched, plus NEW appended, plus G3 to G6 fetched later, giving 8; NEW is not
    // fetched a second time.
    QCOMPARE(m.rowCount(), 8);
    QCOMPARE(m.rowAt(3).first(), QStringLiteral("NEW"));
    QCOMPARE(m.rowAt(7).first(), QStringLiteral("G6"));
    // Money columns are formatted with two decimals, so 12.5 reads "12.50", and goods with no
    // stock read "0.00".
    QCOMPARE(m.rowAt(0), ListRow({"G0", "名0", "", "", "食品", "统一", "2027-01-31", "", "12.50", "0.00", "0.00",
                                  "0.00", "", "", "0.00"}));
    // The stock on hand comes with the page, from 库存.
    test::setStock(db, QStringLiteral("G1"), 7.5, 75, 10);
    // Setting the source again reloads the first page, so the stock row written just before is
    // picked up.
    m.setSource(goods::allGoods(db, {}), 3);
    QCOMPARE(m.column(goods::ColumnCount).heading, QStringLiteral("库存量"));
    // Row 1 is G1, the only code given stock; row 0 has no stock row and shows zero.
    QCOMPARE(m.cell(1, goods::ColumnCount), QStringLiteral("7.50"));
    QCOMPARE(m.cell(0, goods::ColumnCount), QStringLiteral("0.00"));

    // The value is trimmed and bound as a parameter, so the quote inside the brand matches
    // literally. Odd i values got this brand, which gives G1, G3 and G5.
    const ListQuery brand = ListQuery::make(goods::queryFields(), QStringLiteral("商品品牌"), QStringLiteral(" 康'师 "));
    QCOMPARE(codes(goods::allGoods(db, brand)), QStringList({"G1", "G3", "G5"}));
    // A field outside the chooser never reaches the statement.
    const ListQuery bad = ListQuery::make(goods::queryFields(), QStringLiteral("1=1 OR 商品名称"), QStringLiteral("x"));
    // A field name outside goods::queryFields() leaves the query inactive, and allGoods then lists
    // all 8 rows unfiltered.
    QVERIFY(!bad.isActive());
    QCOMPARE(codes(goods::allGoods(db, bad)).size(), 8);
}

void TestMasterdataLogic::goodsSaveRules_data()
{
    // Columns: the typed code, the typed name, the code the record was loaded with (empty means
    // adding), the single expected message, and the goods::Field save() should report.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("field");
    const int code = int(goods::Field::Code), none = int(goods::Field::None);
    // A code of only a space counts as missing and is caught before the name.
    QTest::newRow("no code") << " " << "可乐" << "" << "请输入商品编号。" << code;
    QTest::newRow("no name") << "N1" << "" << "" << "请输入商品名称。" << int(goods::Field::Name);
    QTest::newRow("add taken code") << "OLD" << "可乐" << ""
                                    << "商品编号[OLD]已经被其他商品使用，请换一个编号。" << code;
    // Editing OTHER into OLD collides with a different row, so it is refused just like an add.
    QTest::newRow("modify to taken code") << "OLD" << "可乐" << "OTHER"
                                          << "商品编号[OLD]已经被其他商品使用，请换一个编号。" << code;
    QTest::newRow("add") << "N1" << "可乐" << "" << "新增成功。" << none;
    // Keeping a record's own code is not a collision.
    QTest::newRow("modify keeps code") << "OLD" << "可乐" << "OLD" << "修改成功。" << none;
    QTest::newRow("modify new code") << "N1" << "可乐" << "OLD" << "修改成功。" << none;
}

void TestMasterdataLogic::goodsSaveRules()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    QFETCH(QString, loaded);
    QFETCH(QString, message);
    QFETCH(int, field);
    TempShop shop;
    Database& db = shop.db();
    addGoods(db, "OLD", "食品");
    addGoods(db, "OTHER", "食品");
    ScriptedPrompt prompt;
    goods::Record r;
    r.code = code;
    r.name = name;
    r.category = QStringLiteral("饮料");
    r.expiry = QDate(2029, 2, 3);
    r.retail = QStringLiteral("3.456");
    r.picture = QStringLiteral("cola.jpg");
    // save() returns the field to focus when input is rejected; the test treats 0 as success,
    // which relies on Field::None converting to 0.
    QCOMPARE(int(goods::save(db, prompt, r, loaded)), field);
    QCOMPARE(prompt.shown, QStringList{message});
    QCOMPARE(prompt.titles, QStringList{"提示"});
    const int rows = test::count(db, QStringLiteral("商品信息"));
    // Only a successful add makes a third row; a modification replaces the loaded row in place.
    QCOMPARE(rows, field == 0 && loaded.isEmpty() ? 3 : 2);
    if (field == 0) {
        // The row is looked up by the trimmed code.
        const QVariantMap row = db.row(QStringLiteral("SELECT * FROM 商品信息 WHERE 商品编号=?"), {code.trimmed()});
        QCOMPARE(row.value("商品名称").toString(), name);
        // The retail text 3.456 is stored rounded to two decimals.
        QCOMPARE(row.value("零售价").toDouble(), 3.46);
        // The QDate is stored as ISO text.
        QCOMPARE(row.value("过期日期").toString(), QStringLiteral("2029-02-03"));
        QCOMPARE(row.value("商品图片").toString(), QStringLiteral("cola.jpg"));
        // In every successful case the unrelated row OTHER is still present exactly once.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM 商品信息 WHERE 商品编号='OTHER'").toInt(), 1);
    }
}

void TestMasterdataLogic::goodsDeleteLeavesStock()
{
    TempShop shop;
    Database& db = shop.db();
    addGoods(db, "A", "食品");
    db.insert(QStringLiteral("库存"), {{QStringLiteral("商品编号"), QStringLiteral("A")}});
    ScriptedPrompt prompt;
    // With no scripted answer the confirmation is not given, so nothing is deleted.
    QVERIFY(!goods::remove(db, prompt, "A"));
    QCOMPARE(prompt.last(), QStringLiteral("确认删除[A]吗?"));
    QCOMPARE(test::count(db, "商品信息"), 1);
    prompt.answers = {Prompt::Answer::Yes};
    QVERIFY(goods::remove(db, prompt, "A"));
    QCOMPARE(test::count(db, "商品信息"), 0);
    // Deleting goods removes only the goods row; its stock row in 库存 stays.
    QCOMPARE(test::count(db, "库存"), 1);
}

void TestMasterdataLogic::pictureIsCopiedIntoFolder()
{
    QTemporaryDir src, dst;
    const QString file = src.filePath(QStringLiteral("可乐.png"));
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    QVERIFY(img.save(file));
    ScriptedPrompt prompt;
    // The target folder ends with a slash and does not exist yet when the first copy is made.
    const QString folder = dst.filePath(QStringLiteral("商品图片")) + u'/';
    QCOMPARE(goods::copyPicture(prompt, file, folder), QStringLiteral("可乐.png"));
    QVERIFY(QFile::exists(goods::picturePath(folder, QStringLiteral("可乐.png"))));
    // The same picture again keeps its name; copying the stored file onto itself is harmless.
    QCOMPARE(goods::copyPicture(prompt, file, folder), QStringLiteral("可乐.png"));
    QCOMPARE(goods::copyPicture(prompt, goods::picturePath(folder, "可乐.png"), folder), QStringLiteral("可乐.png"));
    // Another picture of the same name never replaces the stored one.
    img.fill(Qt::blue);
    QVERIFY(img.save(file));
    // Different content under a taken name gets the next numbered suffix, _1 and then _2, while
    // the first file keeps its red pixels.
    QCOMPARE(goods::copyPicture(prompt, file, folder), QStringLiteral("可乐_1.png"));
    img.fill(Qt::green);
    QVERIFY(img.save(file));
    QCOMPARE(goods::copyPicture(prompt, file, folder), QStringLiteral("可乐_2.png"));
    QCOMPARE(QImage(goods::picturePath(folder, "可乐.png")).pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(QImage(goods::picturePath(folder, "可乐_1.png")).pixelColor(0, 0), QColor(Qt::blue));
    QCOMPARE(QImage(goods::picturePath(folder, "可乐_2.png")).pixelColor(0, 0), QColor(Qt::green));
    // None of the copies above displayed a message.
    QVERIFY(prompt.shown.isEmpty());
    // An empty folder returns an empty name and shows a message about the picture location.
    QCOMPARE(goods::copyPicture(prompt, file, QString()), QString());
    QVERIFY(prompt.last().contains(QStringLiteral("商品图片位置")));
    QCOMPARE(goods::picturePath(folder, QString()), QString());
}

namespace {
// A list line without its hidden rowid.
ListRow shown(ListRow line)
{
    line.removeLast();
    return line;
}

QVector<ListRow> shownLines(const Database& db, const RecordKind& kind, const ListQuery& condition = {})
{
    QVector<ListRow> out;
    for (const ListRow& l : records::lines(db, kind, condition))
        out << shown(l);
    return out;
}
} // namespace

void TestMasterdataLogic::attributeCodesAndSaving()
{
    TempShop shop;
    Database& db = shop.db();
    const RecordKind& brand = masterList(MasterList::Brands);
    // A list with no rows proposes its prefix followed by 0001.
    QCOMPARE(records::proposeCode(db, masterList(MasterList::Units)), QStringLiteral("DW0001"));
    for (int i = 1; i <= 9; ++i)
        db.insert(brand.table, {{"编号", QStringLiteral("PP000%1").arg(i)}, {"名称", QStringLiteral("牌%1").arg(i)}});
    // After PP0001 to PP0009 the number is incremented and padded to four digits, giving PP0010.
    QCOMPARE(records::proposeCode(db, brand), QStringLiteral("PP0010"));

    ScriptedPrompt prompt;
    const ListRow third = records::lines(db, brand).at(2);
    // save() returns the index of the first rejected column (0 for code, 1 for name) or -1 on
    // success. A row id of 0 means add; a row's id means modify that row.
    QCOMPARE(records::save(db, prompt, brand, {"", "x"}, 0), 0);
    QCOMPARE(records::save(db, prompt, brand, {"PP0010", " "}, 0), 1);
    QCOMPARE(records::save(db, prompt, brand, {"PP0010", "新牌"}, 0), -1);
    QCOMPARE(records::save(db, prompt, brand, {"PPX", "改名"}, records::rowId(third)), -1);
    QCOMPARE(prompt.shown, QStringList({"请输入编号。", "请输入名称。", "新增成功。", "修改成功。"}));
    const QVector<ListRow> lines = shownLines(db, brand);
    QCOMPARE(lines.size(), 10);
    // The modified row keeps its place in the list, and the new row comes last.
    QCOMPARE(lines.at(2), ListRow({"PPX", "改名"}));
    QCOMPARE(lines.at(3), ListRow({"PP0004", "牌4"}));
    QCOMPARE(lines.last(), ListRow({"PP0010", "新牌"}));

    prompt.answers = {Prompt::Answer::Yes};
    QVERIFY(records::remove(db, prompt, brand, records::lines(db, brand).at(2)));
    // The confirmation names the stored code of the row being deleted.
    QCOMPARE(prompt.last(), QStringLiteral("确认删除[PPX]吗?"));
    QCOMPARE(records::lines(db, brand).size(), 9);
    // The single Yes scripted above was used up by the previous call, so this confirmation does
    // not get it.
    QVERIFY(!records::remove(db, prompt, brand, records::lines(db, brand).at(2))); // No keeps the row
    QCOMPARE(records::lines(db, brand).size(), 9);
}

// The walk-in customer every retail sale starts with can be edited but
// neither deleted nor renamed; any other customer can.
void TestMasterdataLogic::walkInCustomerStays()
{
    TempShop shop;
    Database& db = shop.db();
    // Creates the walk-in customer row that the rest of the case looks up by name.
    Schema::ensureWalkInCustomer(db);
    const RecordKind& customers = masterList(MasterList::Customers);
    // Finds a line by its name column (index 1) and returns an empty row when no line matches.
    auto rowOf = [&](const QString& name) {
        for (const ListRow& l : records::lines(db, customers))
            if (l.value(1) == name)
                return l;
        return ListRow();
    };
    const ListRow walkIn = rowOf(QStringLiteral("零售客户"));
    QVERIFY(!walkIn.isEmpty());
    // load() returns the stored values in column order, ready to be edited and saved back.
    QStringList values = records::load(db, customers, records::rowId(walkIn));
    ScriptedPrompt prompt;
    prompt.answers = {Prompt::Answer::Yes};
    // Even with Yes scripted, deletion is refused and a message is shown instead.
    QVERIFY(!records::remove(db, prompt, customers, walkIn));
    QCOMPARE(prompt.last(), QStringLiteral("零售客户是零售单默认的客户，不能删除。"));

    values[1] = QStringLiteral("散客");
    // Renaming is refused with 1, the name column, as the field to fix.
    QCOMPARE(records::save(db, prompt, customers, values, records::rowId(walkIn)), 1);
    QCOMPARE(prompt.last(), QStringLiteral("零售客户是零售单默认的客户，不能改名。"));
    values[1] = QStringLiteral("零售客户");
    values[2] = QStringLiteral("12345");
    // With the name unchanged, other fields such as the phone can be saved.
    QCOMPARE(records::save(db, prompt, customers, values, records::rowId(walkIn)), -1);
    QCOMPARE(db.scalar(QStringLiteral("SELECT 电话 FROM 客户 WHERE 名称='零售客户'")).toString(), QStringLiteral("12345"));

    // Another customer may take any name.
    QStringList otherValues = values;
    otherValues[0] = QStringLiteral("KH9999");
    otherValues[1] = QStringLiteral("东街小吃店");
    // A new customer built from the walk-in values with its own code and name is added normally.
    QCOMPARE(records::save(db, prompt, customers, otherValues, 0), -1);
    const ListRow other = rowOf(QStringLiteral("东街小吃店"));
    otherValues[1] = QStringLiteral("新名字");
    QCOMPARE(records::save(db, prompt, customers, otherValues, records::rowId(other)), -1);
}

void TestMasterdataLogic::partnerRequiredFieldsInOrder_data()
{
    // kind is a MasterList value as an int, field is the column save() should reject, and message
    // is the only text expected.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("message");
    const QStringList full = {"GYS0001", "甲", "123", "", "路1号", "", "张三", "", "", ""};
    auto without = [](QStringList v, int i) { v[i].clear(); return v; };
    QTest::newRow("code") << 0 << without(full, 0) << 0 << "请输入编号。";
    // With both phone (2) and address (4) cleared, the phone is reported, so required columns are
    // checked in column order.
    QTest::newRow("phone before address") << 0 << without(without(full, 4), 2) << 2 << "请输入电话。";
    QTest::newRow("address") << 1 << without(full, 4) << 4 << "请输入地址。";
    QTest::newRow("contact") << 1 << without(full, 6) << 6 << "请输入联系人。";
    // Employee rows require the name at 1, the ID card at 5 and the hire date at 8.
    const QStringList worker = {"YG0001", "李四", "男", "", "", "110", "139", "", "2024/3/1", ""};
    QTest::newRow("worker name") << 2 << without(worker, 1) << 1 << "请输入姓名。";
    QTest::newRow("worker id card") << 2 << without(worker, 5) << 5 << "请输入身份证号。";
    QTest::newRow("worker hire date") << 2 << without(worker, 8) << 8 << "请输入入职日期。";
    // A hire date that cannot be read is rejected on the date column with a format hint.
    QTest::newRow("worker bad date") << 2 << QStringList(worker).replaceInStrings("2024/3/1", "明天") << 8
                                     << "请输入正确的入职日期，例如 2024-03-01。";
}

void TestMasterdataLogic::partnerRequiredFieldsInOrder()
{
    QFETCH(int, kind);
    QFETCH(QStringList, values);
    QFETCH(int, field);
    QFETCH(QString, message);
    TempShop shop;
    ScriptedPrompt prompt;
    const RecordKind& k = masterList(MasterList(kind));
    // A rejected save reports the column, shows one message and adds no row.
    QCOMPARE(records::save(shop.db(), prompt, k, values, 0), field);
    QCOMPARE(prompt.shown, QStringList{message});
    QCOMPARE(test::count(shop.db(), k.table), 0);
}

void TestMasterdataLogic::partnerEmptyOptionalFields()
{
    TempShop shop;
    Database& db = shop.db();
    ScriptedPrompt prompt;
    const RecordKind& sup = masterList(MasterList::Suppliers);
    ListRow line;
    // The optional last argument receives the display line of the saved row, including its rowid.
    QCOMPARE(records::save(db, prompt, sup, {"GYS0001", "甲", "123", "", "路1号", "", "张三", "", "", ""}, 0, &line), -1);
    const ListRow added = {"GYS0001", "甲", "123", "无", "路1号", "无", "张三", "无", "无", "无"};
    QCOMPARE(shown(line), added);
    // After an add, the stored row reads back identical to the returned line, 无 entries included.
    QCOMPARE(records::lines(db, sup), QVector<ListRow>{line}); // the line carries the new row's identity
    // A row inserted with only code and name reads back with every other column empty.
    db.insert(sup.table, {{"编号", "GYS0002"}, {"名称", "乙"}});

    // Modify stores what was typed (empty stays empty, the code may change) and shows "无".
    QCOMPARE(records::save(db, prompt, sup, {"GYS0009", "甲二", "123", "", "路1号", "", "张三", "", "", ""},
                           records::rowId(line), &line),
             -1);
    QCOMPARE(shown(line), ListRow({"GYS0009", "甲二", "123", "无", "路1号", "无", "张三", "无", "无", "无"}));
    // After a modify the stored row keeps empty texts as "", unlike the returned line.
    QCOMPARE(shownLines(db, sup).first(), ListRow({"GYS0009", "甲二", "123", "", "路1号", "", "张三", "", "", ""}));
    QCOMPARE(shownLines(db, sup).last(), ListRow({"GYS0002", "乙", "", "", "", "", "", "", "", ""}));
    QCOMPARE(prompt.shown, QStringList({"新增成功。", "修改成功。"}));
    // Empty texts are stored as '', never NULL.
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM 供应商 WHERE 传真 IS NULL AND 编号='GYS0009'").toInt(), 0);

    const RecordKind& emp = masterList(MasterList::Employees);
    // On add the date 2024/3/1 is shown as 2024-03-01, and the last column stays "" rather than 无.
    QCOMPARE(records::save(db, prompt, emp, {"YG0001", "李四", "男", "", "", "110", "139", "", "2024/3/1", ""}, 0, &line),
             -1);
    QCOMPARE(shown(line), ListRow({"YG0001", "李四", "男", "无", "无", "110", "139", "无", "2024-03-01", ""}));
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM 业务员 WHERE 备注 IS NULL").toInt(), 0);
    // On modify the date text is kept as typed, both in the returned line and in the stored row,
    // and the last column now shows 无.
    QCOMPARE(records::save(db, prompt, emp, {"YG0001", "李四", "男", "", "", "110", "139", "", "2024年3月", ""},
                           records::rowId(line), &line),
             -1);
    QCOMPARE(shown(line), ListRow({"YG0001", "李四", "男", "无", "无", "110", "139", "无", "2024年3月", "无"}));
    QCOMPARE(shownLines(db, emp).first().at(8), QStringLiteral("2024年3月"));
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM 业务员 WHERE 备注 IS NULL OR 部门 IS NULL").toInt(), 0);
}

void TestMasterdataLogic::partnerCodesAndQuery()
{
    TempShop shop;
    Database& db = shop.db();
    const RecordKind& sup = masterList(MasterList::Suppliers);
    // A list with no rows starts at its prefix followed by 0001.
    QCOMPARE(records::proposeCode(db, masterList(MasterList::Customers)), QStringLiteral("KH0001"));
    db.insert(sup.table, {{"编号", "GYS0010"}, {"名称", "十"}, {"电话", "555"}});
    db.insert(sup.table, {{"编号", "GYS0009"}, {"名称", "九"}, {"电话", "666"}});
    // The highest code decides, not the latest insert, so GYS0010 leads to GYS0011.
    QCOMPARE(records::proposeCode(db, sup), QStringLiteral("GYS0011"));
    db.insert(sup.table, {{"编号", "手工X0042"}, {"名称", "手"}});
    // "手工X0042" sorts above the GYS codes as text, so its digits 42 set the next number while the
    // list's own prefix is kept, giving GYS0043.
    QCOMPARE(records::proposeCode(db, sup), QStringLiteral("GYS0043")); // text order decides
    // values() returns the names in table order.
    QCOMPARE(records::values(db, sup), QStringList({"十", "九", "手"}));

    // The phone filter matches 666 and not 555.
    const auto phone6 = records::lines(db, sup, ListQuery::make(sup.queryFields, "电话", "66"));
    QCOMPARE(phone6.size(), 1);
    QCOMPARE(phone6.first().at(1), QStringLiteral("九"));
    // 备注 is not among the supplier query fields, so the query is inactive and all 3 rows are
    // returned.
    QCOMPARE(records::lines(db, sup, ListQuery::make(sup.queryFields, "备注", "x")).size(), 3); // not a choice
    QCOMPARE(masterList(MasterList::Customers).columns.at(8).heading, QStringLiteral("账户"));
}

void TestMasterdataLogic::codeInUseRefused_data()
{
    QTest::addColumn<int>("list");
    // Each list gets a row that passes its own required-field checks, so only the code decides the
    // outcome.
    QTest::addColumn<QStringList>("values"); // a full, valid row with the code "A1"
    QTest::newRow("suppliers") << int(MasterList::Suppliers)
                               << QStringList{"A1", "甲", "1", "", "路", "", "张", "", "", ""};
    QTest::newRow("customers") << int(MasterList::Customers)
                               << QStringList{"A1", "甲", "1", "", "路", "", "张", "", "", ""};
    QTest::newRow("employees") << int(MasterList::Employees)
                               << QStringList{"A1", "李", "男", "", "", "110", "139", "", "2024-03-01", ""};
    QTest::newRow("brands") << int(MasterList::Brands) << QStringList{"A1", "牌"};
    QTest::newRow("units") << int(MasterList::Units) << QStringList{"A1", "个"};
}

void TestMasterdataLogic::codeInUseRefused()
{
    QFETCH(int, list);
    QFETCH(QStringList, values);
    TempShop shop;
    Database& db = shop.db();
    ScriptedPrompt prompt;
    const RecordKind& kind = masterList(MasterList(list));
    ListRow first, second;
    QCOMPARE(records::save(db, prompt, kind, values, 0, &first), -1);
    // Adding the code again is refused, with or without spaces around it.
    QStringList again = values;
    again[0] = QStringLiteral(" A1 ");
    // The code is trimmed before the duplicate check, so " A1 " is refused with 0, the code
    // column, and no row is added.
    QCOMPARE(records::save(db, prompt, kind, again, 0), 0);
    QCOMPARE(prompt.last(), QStringLiteral("编号[A1]已经被使用，请换一个编号。"));
    QCOMPARE(test::count(db, kind.table), 1);

    again[0] = QStringLiteral("B2");
    QCOMPARE(records::save(db, prompt, kind, again, 0, &second), -1);
    // Changing the second row to the first one's code is refused; keeping its own code is not.
    again[0] = QStringLiteral("A1");
    // Modifying the second row to A1 is refused, and only one row keeps A1.
    QCOMPARE(records::save(db, prompt, kind, again, records::rowId(second)), 0);
    QCOMPARE(prompt.last(), QStringLiteral("编号[A1]已经被使用，请换一个编号。"));
    QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE 编号='A1'").arg(kind.table)).toInt(), 1);
    // The first row saving its own code is not treated as a collision.
    QCOMPARE(records::save(db, prompt, kind, values, records::rowId(first)), -1);
    QCOMPARE(prompt.last(), QStringLiteral("修改成功。"));
}

void TestMasterdataLogic::rowsChangedByIdentity()
{
    // Two rows that already share a code (kept from older data): changing
    // or deleting one leaves the other alone.
    TempShop shop;
    Database& db = shop.db();
    ScriptedPrompt prompt;
    const RecordKind& unit = masterList(MasterList::Units);
    db.insert(unit.table, {{"编号", "DW0001"}, {"名称", "个"}});
    db.insert(unit.table, {{"编号", "DW0001"}, {"名称", "箱"}});
    const QVector<ListRow> lines = records::lines(db, unit);
    // Rows are addressed by rowid, so only the second row changes even though both rows share the
    // code.
    QCOMPARE(records::save(db, prompt, unit, {"DW0002", "盒"}, records::rowId(lines.at(1))), -1);
    QCOMPARE(shownLines(db, unit), QVector<ListRow>({{"DW0001", "个"}, {"DW0002", "盒"}}));
    prompt.answers = {Prompt::Answer::Yes};
    // Gives both rows the same code again; lines.at(0) still carries the first row's rowid.
    db.exec("UPDATE 基本计量单位 SET 编号='DW0001'");
    QVERIFY(records::remove(db, prompt, unit, lines.at(0)));
    // Deleting by identity removes only the first row, and the other row with the same code
    // survives.
    QCOMPARE(shownLines(db, unit), QVector<ListRow>({{"DW0001", "盒"}}));
}

// QTEST_GUILESS_MAIN runs the cases under a QCoreApplication, and the .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestMasterdataLogic)
#include "tst_masterdata_logic.moc"
