#include "core/ListModel.h"

#include <QtTest>

using namespace merxa;

class TestListModel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void packedRowsReadBackAsStored();
    void batchesAndCopy();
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
    QCOMPARE(m.cell(3, 0), QStringLiteral("tab sep")); // the packing character never splits a cell
    QCOMPARE(m.data(m.index(3, 1), Qt::DisplayRole).toString(), QStringLiteral("2"));

    m.setCell(1, 2, QStringLiteral("z"));
    QCOMPARE(m.rowAt(1), ListRow({"only", "", "z"}));
    m.setRow(0, {"9", "8", "7"});
    m.insertRowAt(0, {"new"});
    m.removeRowAt(2);
    QCOMPARE(m.rows(), QVector<ListRow>({{"new"}, {"9", "8", "7"}, {}, {"tab sep", "2"}}));
}

void TestListModel::batchesAndCopy()
{
    int next = 0;
    ListModel from;
    from.setColumns({{QStringLiteral("n")}, {QStringLiteral("m")}});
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
    LVCopy(from, to);
    QCOMPARE(from.rowCount(), 5);
    QVERIFY(!from.hasMoreRows());
    QCOMPARE(to.rowCount(), 5);
    QCOMPARE(to.rowAt(4), ListRow({"4"}));
}

QTEST_GUILESS_MAIN(TestListModel)
#include "tst_listmodel.moc"
