// A record list configured as the later lists need it: a typed code with its
// own refusal, a checked number field the list does not show, a column
// derived from another table.
#include "core/Records.h"
#include "store/Database.h"
#include "store/Format.h"
#include "support/ScriptedPrompt.h"
#include "support/TestSupport.h"

#include <QtTest>

using namespace merxa;

class TestRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void configuredListSavesAndShows();
};

namespace {
RecordKind cards()
{
    RecordKind k;
    k.table = QStringLiteral("卡");
    k.title = QStringLiteral("卡信息");
    k.fields = {requiredField(QStringLiteral("卡号"), QStringLiteral("卡号")),
                requiredField(QStringLiteral("姓名"), QStringLiteral("姓名")),
                requiredField(QStringLiteral("积分"), QStringLiteral("积分")),
                requiredField(QStringLiteral("类型"), QStringLiteral("类型")),
                optionalField(QStringLiteral("备注"), QStringLiteral("备注"))};
    k.fields[2].check = [](QString& v, bool) {
        return isNumeric(v) ? QString() : QStringLiteral("请输入积分。");
    };
    ListColumn discount{QStringLiteral("折扣"), 60, Qt::AlignRight, QStringLiteral("money"), QStringLiteral("折扣")};
    k.columns = {{QStringLiteral("卡号"), 100}, {QStringLiteral("姓名"), 100}, discount, {QStringLiteral("备注"), 100}};
    k.codeTaken = QStringLiteral("该卡号已存在。");
    k.proposeCode = [](const Database&) { return QString(); };
    k.derived = [](const Database& db, const QStringList& values, bool) {
        const QVariant d = db.scalar(QStringLiteral("SELECT 折扣 FROM 卡类 WHERE 名称=?"), {values.at(3)});
        return QVariantMap{{QStringLiteral("折扣"), d.isNull() ? QStringLiteral("1.00") : fmtMoney(d)}};
    };
    return k;
}
} // namespace

void TestRecords::configuredListSavesAndShows()
{
    test::TempShop shop;
    Database& db = shop.db();
    db.exec("CREATE TABLE 卡 (" + test::rowIdColumn(db) + ", 卡号 TEXT, 姓名 TEXT, 积分 TEXT, 类型 TEXT, 折扣 TEXT, 备注 TEXT)");
    db.exec("CREATE TABLE 卡类 (" + test::rowIdColumn(db) + ", 名称 TEXT, 折扣 REAL)");
    db.exec("INSERT INTO 卡类 (名称, 折扣) VALUES ('金卡', 0.8)");
    const RecordKind kind = cards();
    test::ScriptedPrompt prompt;
    QCOMPARE(records::proposeCode(db, kind), QString());

    QCOMPARE(records::save(db, prompt, kind, {"C1", "甲", "十", "金卡", ""}, 0), 2);
    ListRow line;
    QCOMPARE(records::save(db, prompt, kind, {"C1", "甲", "10", "金卡", ""}, 0, &line), -1);
    QCOMPARE(line.mid(0, 4), ListRow({"C1", "甲", "0.80", "无"}));
    QCOMPARE(records::lines(db, kind), QVector<ListRow>{line});
    QCOMPARE(records::save(db, prompt, kind, {"C1", "乙", "0", "普通", ""}, 0), 0);
    QCOMPARE(prompt.shown, QStringList({"请输入积分。", "新增成功。", "该卡号已存在。"}));

    // A modify: the type without a row of its own gives 1.00; the field
    // the list does not show is read from the row.
    QCOMPARE(records::load(db, kind, records::rowId(line)), QStringList({"C1", "甲", "10", "金卡", "无"}));
    QCOMPARE(records::save(db, prompt, kind, {"C1", "甲", "25", "普通", ""}, records::rowId(line), &line), -1);
    QCOMPARE(line.mid(0, 4), ListRow({"C1", "甲", "1.00", "无"}));
    QCOMPARE(db.scalar("SELECT 积分 || '/' || 备注 FROM 卡").toString(), QStringLiteral("25/"));

    // Every remark has the one limit, said in the message.
    prompt.shown.clear();
    QCOMPARE(records::save(db, prompt, kind, {"C1", "甲", "25", "普通", QString(256, u'长')}, records::rowId(line)), 4);
    QCOMPARE(prompt.shown, QStringList{QStringLiteral("备注不能超过255个字。")});
    QCOMPARE(remarkTooLong(QString(256, u'长')), QStringLiteral("备注不能超过255个字。"));
    QCOMPARE(records::save(db, prompt, kind, {"C1", "甲", "25", "普通", QString(255, u'长')}, records::rowId(line)), -1);

    // A row the kind keeps is not deleted, whatever the answer would be.
    RecordKind kept = kind;
    kept.keep = [](const Database&, qint64) { return QStringLiteral("这张卡不能删除。"); };
    prompt.answers = {Prompt::Answer::Yes};
    QVERIFY(!records::remove(db, prompt, kept, line));
    QCOMPARE(prompt.last(), QStringLiteral("这张卡不能删除。"));
    QCOMPARE(test::count(db, "卡"), 1);
}

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
