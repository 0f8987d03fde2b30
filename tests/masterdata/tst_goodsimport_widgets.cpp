// The import window: the preview's field choices come from the headings
// and can be changed; 导入 shows the check and stores nothing when the
// owner says no, everything that passed when he says yes.
#include "masterdata/GoodsImportDialog.h"
#include "store/AuditLog.h"
#include "support/ScriptedPrompt.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTableWidget>
#include <QtTest>

using namespace merxa;
using namespace merxa::test;

class TestGoodsImportWidgets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void previewChooseAndImport();
};

void TestGoodsImportWidgets::previewChooseAndImport()
{
    TempShop shop;
    Database& db = shop.db();
    // Only the unit 瓶 exists, so the row naming 斤 will be refused.
    db.insert(QStringLiteral("基本计量单位"), {{"编号", "1"}, {"名称", "瓶"}});
    const QString path = shop.dir() + QStringLiteral("/货单.csv");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QByteArray text = "条码,品名,单位,售价,产地\n";
    // There are 25 data rows. i == 7 lands on sheet row 8 because the heading is row 1.
    for (int i = 1; i <= 25; ++i)
        text += QStringLiteral("C%1,商品%1,%2,%3,山东\n").arg(i).arg(i == 7 ? "斤" : "瓶").arg(i).toUtf8();
    f.write(text);
    f.close();

    ScriptedPrompt prompt;
    GoodsImportDialog dialog(db, prompt, path, QStringLiteral("管理员"));
    QVERIFY(dialog.readOk());
    QTableWidget* preview = dialog.preview();
    // The preview holds the heading row plus PreviewRows data rows.
    QCOMPARE(preview->rowCount(), 1 + GoodsImportDialog::PreviewRows);
    QCOMPARE(preview->item(1, 1)->text(), QStringLiteral("商品1"));
    // The vertical heading shows the sheet's row number, 2 for the first data row.
    QCOMPARE(preview->verticalHeaderItem(1)->text(), QStringLiteral("2")); // the sheet's row number
    // 条码, 品名 and 售价 map to their fields, while 产地 matches nothing and gets -1.
    QCOMPARE(dialog.columns(), (QVector<int>{goodsimport::Code, goodsimport::Name, goodsimport::Unit,
                                             goodsimport::Retail, -1}));
    // The combo box for column 4 (产地) is found by object name. Choosing 备注 there sends that column
    // into the notes.
    auto* origin = dialog.findChild<QComboBox*>(QStringLiteral("cboField_4"));
    origin->setCurrentIndex(origin->findText(QStringLiteral("备注")));

    // The scripted prompt answers No, so runImport returns false, stores nothing and leaves the
    // dialog rejected.
    prompt.answers = {Prompt::Answer::No};
    QVERIFY(!dialog.runImport());
    QVERIFY(prompt.last().startsWith(QStringLiteral("新增 24 行，更新 0 行，拒绝 1 行。")));
    QVERIFY(prompt.last().contains(QStringLiteral("第8行：没有这个单位：斤")));
    QCOMPARE(count(db, QStringLiteral("商品信息")), 0);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));

    // The same dialog runs again with Yes and stores the 24 rows that passed.
    prompt.answers = {Prompt::Answer::Yes};
    QVERIFY(dialog.runImport());
    QCOMPARE(count(db, QStringLiteral("商品信息")), 24);
    // 山东 reached 备注 through the changed field choice.
    QCOMPARE(db.scalar(QStringLiteral("SELECT 备注 FROM 商品信息 WHERE 商品编号='C3'")).toString(), QStringLiteral("山东"));
    QCOMPARE(db.scalar(QStringLiteral("SELECT 用户 FROM 操作日志")).toString(), QStringLiteral("管理员"));
    QVERIFY(prompt.last().startsWith(QStringLiteral("导入完成。")));
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

QTEST_MAIN(TestGoodsImportWidgets)
#include "tst_goodsimport_widgets.moc"
