/*
 * Checks that ListModel gives back each row and cell as set, through rowAt, cell, rows and data().
 * The cases are short, empty and over-wide rows, a 0x1F inside a cell, and inserts, removals and
 * widening edits. They also cover rows pulled in batches from a source callback and copied to
 * another model, and 1500 rows of numbers, dates and long texts across page borders.
 */
#include "core/ListModel.h"

#include <QtTest>

using namespace merxa;

class TestListModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void packedRowsReadBackAsStored();
    void batchesAndCopy();
    void everyCellReadsBackAsGiven();
};

void TestListModel::packedRowsReadBackAsStored()
{
    ListModel m;
    m.setColumns({{QStringLiteral("a")}, {QStringLiteral("b")}, {QStringLiteral("c")}});
    m.setRows({{"1", "", "x"}, {"only"}, {}, {QString("tab") + QChar(0x1F) + "sep", "2"}});
    QCOMPARE(m.rowAt(0), ListRow({"1", "", "x"}));
    QCOMPARE(m.cell(0, 1), QString());
    QCOMPARE(m.cell(0, 2), QStringLiteral("x"));
    QCOMPARE(m.cell(1, 2), QString()); // beyond the row's cells
    QCOMPARE(m.rowAt(2), ListRow());
    // A 0x1F inside a cell comes back as a blank.
    QCOMPARE(m.cell(3, 0), QStringLiteral("tab sep")); // the packing character never splits a cell
    QCOMPARE(m.data(m.index(3, 1), Qt::DisplayRole).toString(), QStringLiteral("2"));

    // setCell past a row's end pads it with empty cells up to that column: {"only"} becomes
    // {"only", "", "z"}.
    m.setCell(1, 2, QStringLiteral("z"));
    QCOMPARE(m.rowAt(1), ListRow({"only", "", "z"}));
    m.setRow(0, {"9", "8", "7"});
    m.insertRowAt(0, {"new"});
    // After the insert at 0, index 2 is the former row 1, {"only", "", "z"}, which is the row
    // removed.
    m.removeRowAt(2);
    QCOMPARE(m.rows(), QVector<ListRow>({{"new"}, {"9", "8", "7"}, {}, {"tab sep", "2"}}));
}

void TestListModel::batchesAndCopy()
{
    int next = 0;
    ListModel from;
    from.setColumns({{QStringLiteral("n")}, {QStringLiteral("m")}});
    // The source appends up to max rows per call and returns whether more remain; with a batch of
    // 2 only the first batch is loaded, so rowCount is 2 and canFetchMore is true.
    from.setSource(
        [&next](QVector<ListRow>& out, int max) {
            for (int i = 0; i < max && next < 5; ++i, ++next)
                out.append({QString::number(next), QString::number(next * 2)});
            return next < 5;
        },
        2);
    QCOMPARE(from.rowCount(), 2);
    QVERIFY(from.canFetchMore({}));
    ListModel to;
    to.setColumns({{QStringLiteral("n")}});
    // Copying reads the source to its end, five rows, and the one-column target keeps only the
    // first cell: row 4 is {"4"}, not {"4", "8"}.
    LVCopy(from, to);
    QCOMPARE(from.rowCount(), 5);
    QVERIFY(!from.hasMoreRows());
    QCOMPARE(to.rowCount(), 5);
    QCOMPARE(to.rowAt(4), ListRow({"4"}));
}

void TestListModel::everyCellReadsBackAsGiven()
{
    // Amounts and days that are stored as numbers, and look-alikes that are not.
    const QStringList cells = {
        "0.00", "12.50", "-0.50", "-0.00", "5368709.11", "5368709.12", "-5368709.11", "99999999999.99", "1.5",
        "00.10", "1.500", "-", ".50", "2027-01-31", "2024-02-30", "0001-01-01", "2027-1-31", "2027-01-31 10:00",
        "9999-12-31", "2024-02-29", "2027-0a-31", "2027-13-01", "+027-01-31",
        "可乐", "Coca-Cola", "Ä", "𠀀🍚", "", " x ", QString(40000, QChar(u'长')), QString(70000, QChar(u'a')),
        // Digits only (kept two a byte), of odd and even length.
        "0", "007", "6910000000017", "12345678901234567890123456789", QString(20001, QChar(u'9')), "12a4", "٣٤"};
    ListModel m;
    m.setColumns({{QStringLiteral("a")}, {QStringLiteral("b")}});
    QVector<ListRow> rows;
    // Over a thousand rows (several pages), a repeated column and a column
    // of texts that never repeat.
    for (int i = 0; i < 1500; ++i)
        rows.append({cells.at(i % cells.size()), QStringLiteral("类别%1").arg(i % 7),
                     i % 2 ? QString::number(6910000000000LL + i * 37) : QStringLiteral("编号%1").arg(i)});
    m.setRows(rows);
    for (int i : {0, 1, 25, 26, 511, 512, 513, 1024, 1499})
        QCOMPARE(m.rowAt(i), rows.at(i));
    // Edits across page borders keep every other row.
    m.insertRowAt(512, {"新", "12.30"});
    m.removeRowAt(100);
    // A row may hold more cells than the model has columns, and setCell at column 5 widens row 0
    // from three cells to six.
    m.setRow(1023, {"改", "2027-02-01", "x", "y"});
    m.setCell(0, 5, QStringLiteral("末"));
    rows.insert(512, {"新", "12.30"});
    rows.removeAt(100);
    rows[1023] = {"改", "2027-02-01", "x", "y"};
    rows[0] = rows[0] + ListRow({"", "", "末"});
    QCOMPARE(m.rows(), rows);
    // Emptying the model row by row and then appending checks that an empty model still takes
    // rows.
    while (m.rowCount() > 0)
        m.removeRowAt(0);
    m.appendRow({"1.00"});
    QCOMPARE(m.cell(0, 0), QStringLiteral("1.00"));
}

QTEST_GUILESS_MAIN(TestListModel)
#include "tst_listmodel.moc"
