#include "store/Schema.h"

#include "store/Numbering.h"

#include "store/AuditLog.h"
#include "store/Database.h"
#include "store/DocumentKinds.h"
#include "store/GoodsSearch.h"
#include "store/SecretBox.h"
#include "store/SettingsStore.h"
#include "store/UserRights.h"

#include <QSet>
#include <algorithm>

namespace merxa::Schema {

namespace {

QStringList cols(const char* list)
{
    return QString::fromUtf8(list).split(u',', Qt::SkipEmptyParts);
}

const char* const kGoodsCols = "商品编号,商品名称,商品类别,商品规格,商品单位,商品品牌,商品图片";

QStringList withGoods(const char* before, const char* after)
{
    return cols(before) + cols(kGoodsCols) + cols(after);
}

constexpr ColumnType T = ColumnType::Text;
constexpr ColumnType N = ColumnType::Number;
constexpr ColumnType I = ColumnType::Integer;

struct LaterColumn {
    const char* name;
    ColumnType type;
};

// A table the given version added, with its columns and their types.
[[maybe_unused]] TableDef later(int version, const char* name, std::initializer_list<LaterColumn> columns)
{
    TableDef t{QString::fromUtf8(name), {}, {}, version};
    for (const LaterColumn& c : columns)
        t.defs << ColumnDef{QString::fromUtf8(c.name), c.type, version};
    return t;
}

QList<TableDef> buildTables()
{
    QList<TableDef> t;
    t << TableDef{QStringLiteral("系统设置"),
                  cols("信息编号,店铺名称,店铺联系人,店铺联系电话,店铺地址,数据库备份地址,数据库密码,"
                       "N元积一分,会员自动升级,商品图片位置,小票打印机名称,报表打印机名称,自动发送邮件,"
                       "自动发送前天清单,自动发送当天清单,发送时间,邮箱收件人,邮箱发件人,邮箱用户名,邮箱密码,"
                       "邮箱SMTP")};
    QStringList firstRights;
    for (const RightDef& r : UserRights::all())
        if (r.since == 1)
            firstRights << r.column;
    t << TableDef{QStringLiteral("用户"), cols("编号,名称,密码") + firstRights};
    t << TableDef{QStringLiteral("商品信息"),
                  cols("商品编号,商品名称,商品类别,商品规格,商品单位,商品品牌,供应商,零售价,批发价,"
                       "库存上限,库存下限,过期日期,商品图片,备注")};
    t << TableDef{QStringLiteral("商品类别"), cols("key,parent,text,image,selectedimage")};
    for (const char* name : {"商品品牌", "基本计量单位", "商品颜色", "商品尺码", "商品季节"})
        t << TableDef{QString::fromUtf8(name), cols("编号,名称")};
    for (const char* name : {"供应商", "客户"})
        t << TableDef{QString::fromUtf8(name), cols("编号,名称,电话,传真,地址,邮编,联系人,开户银行,账号,备注")};
    t << TableDef{QStringLiteral("业务员"), cols("编号,名称,性别,部门,职务,身份证号,电话,地址,入职日期,备注")};
    t << TableDef{QStringLiteral("仓库"), cols("编号,名称,负责人,地点")};
    t << TableDef{QStringLiteral("会员"),
                  cols("会员卡号,会员名称,会员类型,折扣,积分,发卡日期,会员生日,联系电话,会员QQ,联系地址,备注")};
    t << TableDef{QStringLiteral("会员类别"), cols("编号,名称,折扣,升级积分")};
    t << TableDef{QStringLiteral("员工工资"),
                  cols("编号,名称,日期,经手人,基本工资,补贴,奖金,提成,差旅费,通讯费,其他进款,扣款,备注")};
    t << TableDef{QStringLiteral("库存"),
                  withGoods("", "供应商,过期日期,库存量,成本价,金额,库存上限,库存下限,报警上限,报警下限,"
                                "断码报警,停用,客户,备注")};

    t << TableDef{QStringLiteral("零售单"),
                  cols("单号,日期,时间,操作员,客户,折扣,合计数量,合计金额,优惠金额,应付金额,实付金额,"
                       "欠款金额,还款金额,成本金额,利润额,类别,挂单,备注")};
    t << TableDef{QStringLiteral("配送单"),
                  cols("单号,日期,时间,操作员,客户,客户电话,客户地址,送货人,送货费,折扣,合计数量,合计金额,"
                       "优惠金额,应付金额,实付金额,欠款金额,成本金额,利润额,类别,流程,挂单,备注")};
    t << TableDef{QStringLiteral("批发单"),
                  cols("单号,日期,时间,操作员,客户,合计数量,运费,合计金额,优惠金额,应付金额,实付金额,"
                       "欠款金额,还款金额,成本金额,利润额,类别,挂单,备注")};
    t << TableDef{QStringLiteral("采购单"),
                  cols("单号,日期,时间,操作员,供应商,合计数量,运费,合计金额,优惠金额,应付金额,实付金额,"
                       "欠款金额,还款金额,类别,挂单,备注")};
    t << TableDef{QStringLiteral("零售单明细"),
                  withGoods("单号,日期,经手人,",
                            "数量,吊牌价,折扣,折后单价,金额,成本价,成本金额,利润额,分类,挂单,备注,会员卡号")};
    t << TableDef{QStringLiteral("配送单明细"),
                  withGoods("单号,日期,经手人,",
                            "数量,吊牌价,折扣,折后单价,金额,成本价,成本金额,利润额,流程,挂单,备注")};
    t << TableDef{QStringLiteral("批发单明细"),
                  withGoods("单号,日期,经手人,",
                            "数量,原价,折扣,折后单价,金额,成本价,成本金额,利润额,分类,挂单,备注")};
    t << TableDef{QStringLiteral("采购单明细"),
                  withGoods("单号,日期,经手人,", "过期日期,数量,原价,折扣,折后单价,金额,分类,挂单,备注")};

    t << TableDef{QStringLiteral("调失单"), cols("单号,日期,时间,操作员,合计数量,合计金额,类别")};
    t << TableDef{QStringLiteral("调失单明细"), withGoods("单号,日期,经手人,", "数量,价格,金额,备注")};
    t << TableDef{QStringLiteral("盘点单"), cols("单号,日期,时间,操作员,经手人,合计数量,合计金额")};
    t << TableDef{QStringLiteral("盘点单明细"),
                  cols("单号,日期,经手人,商品编号,商品名称,商品类别,商品规格,商品单位,商品品牌,"
                       "账面数量,实盘数量,盈亏,单价,金额,备注")};

    t << TableDef{QStringLiteral("收款单"), cols("单号,日期,经手人,客户,收款方式,收款金额,备注")};
    t << TableDef{QStringLiteral("收款单明细"),
                  cols("收款单号,单号,日期,客户,收款方式,单据金额,已收金额,本次收款金额,欠收金额")};
    t << TableDef{QStringLiteral("付款单"), cols("单号,日期,经手人,供应商,付款方式,付款金额,备注")};
    t << TableDef{QStringLiteral("付款单明细"),
                  cols("付款单号,单号,日期,供应商,付款方式,单据金额,已付金额,本次付款金额,欠付金额")};

    // Kept for older shops' data; nothing but the initialise function uses them.
    for (const char* name : {"交班结算", "公司信息", "数据统计", "采购计划"})
        t << TableDef{QString::fromUtf8(name), cols("编号,日期,备注")};

    // Tables added after version 1: each lists its typed columns and the
    // version that added it, e.g.
    //   t << later(10, "付款明细", {{"单号", T}, {"金额", N}});
    // 10: the counter's money. The payment methods the owner keeps; every
    // payment of a sale, a return or a top-up (类别 the kind, 找零 the
    // change handed back from a cash payment); each movement of a member's
    // stored value with the balance before and after it; cash taken out
    // of the drawer during a shift.
    t << later(10, "付款方式", {{"名称", T}, {"顺序", I}});
    t << later(10, "付款明细", {{"单号", T}, {"类别", T}, {"日期", T}, {"时间", T}, {"收银台", T}, {"班次", T},
                                {"操作员", T}, {"付款方式", T}, {"金额", N}, {"找零", N}, {"会员卡号", T}});
    t << later(10, "储值明细", {{"会员卡号", T}, {"日期", T}, {"时间", T}, {"类别", T}, {"单号", T}, {"金额", N},
                                {"变动前", N}, {"变动后", N}, {"付款方式", T}, {"操作员", T}, {"备注", T}});
    t << later(10, "现金支出", {{"班次", T}, {"收银台", T}, {"日期", T}, {"时间", T}, {"操作员", T}, {"金额", N},
                                {"备注", T}});
    t << later(12, "操作日志", {{"日期", T}, {"时间", T}, {"用户", T}, {"操作", T}, {"内容", T}});
    return t;
}

const QSet<QString>& numericColumns()
{
    static const QSet<QString> s = [] {
        QSet<QString> set;
        for (const QString& c :
             cols("零售价,批发价,库存上限,库存下限,库存量,成本价,金额,报警上限,报警下限,折扣,积分,升级积分,"
                  "基本工资,补贴,奖金,提成,差旅费,通讯费,其他进款,扣款,送货费,合计数量,运费,合计金额,"
                  "优惠金额,应付金额,实付金额,欠款金额,还款金额,成本金额,利润额,数量,吊牌价,原价,折后单价,"
                  "价格,账面数量,实盘数量,盈亏,单价,收款金额,单据金额,已收金额,本次收款金额,欠收金额,"
                  "付款金额,已付金额,本次付款金额,欠付金额,image,selectedimage"))
            set.insert(c);
        return set;
    }();
    return s;
}

// Columns added after version 1, in the order they were added; a table
// keeps its version 1 columns first and these after them, as an upgraded
// file has them.
struct AddedColumn {
    int version;
    const char* table;
    const char* column;
    ColumnType type;
};

constexpr AddedColumn kAddedColumns[] = {
    {2, "系统设置", "网站地址", ColumnType::Text},
    {2, "系统设置", "微信网站地址", ColumnType::Text},
    {3, "系统设置", "邮箱端口", ColumnType::Text},
    {3, "系统设置", "邮箱加密方式", ColumnType::Text},
    {4, "系统设置", "小票纸宽", ColumnType::Integer},
    {5, "付款单明细", "备注", ColumnType::Text},
    {5, "收款单明细", "备注", ColumnType::Text},
    {8, "系统设置", "打印小票", ColumnType::Text},
    {8, "系统设置", "登录后打开", ColumnType::Text},
    {10, "会员", "储值余额", ColumnType::Number},
    // The old shift table becomes the shift: 编号 its number, 日期 the day it opened.
    {10, "交班结算", "收银台", ColumnType::Text},
    {10, "交班结算", "收银员", ColumnType::Text},
    {10, "交班结算", "开班时间", ColumnType::Text},
    {10, "交班结算", "交班时间", ColumnType::Text},
    {10, "交班结算", "交班人", ColumnType::Text},
    {10, "交班结算", "备用金", ColumnType::Number},
    {10, "交班结算", "现金收入", ColumnType::Number},
    {10, "交班结算", "找零", ColumnType::Number},
    {10, "交班结算", "现金退款", ColumnType::Number},
    {10, "交班结算", "现金支出", ColumnType::Number},
    {10, "交班结算", "应有现金", ColumnType::Number},
    {10, "交班结算", "实点现金", ColumnType::Number},
    {10, "交班结算", "差额", ColumnType::Number},
    {10, "交班结算", "状态", ColumnType::Text},
    {11, "系统设置", "条码秤前缀", ColumnType::Text},
    {11, "系统设置", "条码秤格式", ColumnType::Text},
    {11, "系统设置", "条码秤小数位", ColumnType::Integer},
};

constexpr bool addedInOrder()
{
    int last = 2;
    for (const AddedColumn& c : kAddedColumns) {
        if (c.version < last || c.version > CurrentVersion)
            return false;
        last = c.version;
    }
    return true;
}
static_assert(addedInOrder(), "added columns go in version order, none after CurrentVersion");

// The columns a table gained after version 1, in version order: those of
// kAddedColumns and, for 用户, the rights added later.
QList<ColumnDef> addedColumns(const QString& table)
{
    QList<ColumnDef> added;
    for (const AddedColumn& a : kAddedColumns)
        if (table == QString::fromUtf8(a.table))
            added << ColumnDef{QString::fromUtf8(a.column), a.type, a.version};
    if (table == QStringLiteral("用户"))
        for (const RightDef& r : UserRights::all())
            if (r.since > 1)
                added << ColumnDef{r.column, ColumnType::Text, r.since};
    std::stable_sort(added.begin(), added.end(),
                     [](const ColumnDef& a, const ColumnDef& b) { return a.since < b.since; });
    return added;
}

// The version 1 tables with their types, then the later columns. A table
// added later brings its typed columns (later() above), all of its version.
QList<TableDef> withVersions(QList<TableDef> tables)
{
    for (TableDef& t : tables) {
        if (t.defs.isEmpty()) {
            for (const QString& c : t.columns)
                t.defs << ColumnDef{c, numericColumns().contains(c) ? ColumnType::Number : ColumnType::Text, 1};
        } else {
            for (const ColumnDef& c : t.defs)
                t.columns << c.name;
        }
        for (const ColumnDef& c : addedColumns(t.name)) {
            t.defs << c;
            t.columns << c.name;
        }
    }
    return tables;
}

// Columns a table's rows are looked up by.
struct IndexDef {
    const char* table;
    const char* column;
    bool unique;
};

const IndexDef kIndexes[] = {
    {"商品信息", "商品编号", true},
    {"商品信息", "商品类别", false},
    {"商品信息", "商品名称", false},
    {"库存", "商品编号", true},
    {"商品类别", "key", false},
    {"用户", "名称", false},
    {"供应商", "名称", false},
    {"客户", "名称", false},
    {"业务员", "名称", false},
    {"会员", "会员卡号", false},
    {"零售单", "单号", false},    {"零售单", "日期", false},    {"零售单", "类别", false},
    {"零售单", "挂单", false},
    {"配送单", "单号", false},    {"配送单", "日期", false},    {"配送单", "类别", false},
    {"配送单", "挂单", false},
    {"批发单", "单号", false},    {"批发单", "日期", false},    {"批发单", "类别", false},
    {"批发单", "挂单", false},
    {"采购单", "单号", false},    {"采购单", "日期", false},    {"采购单", "类别", false},
    {"采购单", "挂单", false},
    {"零售单明细", "单号", false}, {"零售单明细", "日期", false}, {"零售单明细", "商品编号", false},
    {"零售单明细", "分类", false},
    {"配送单明细", "单号", false}, {"配送单明细", "日期", false}, {"配送单明细", "商品编号", false},
    {"批发单明细", "单号", false}, {"批发单明细", "日期", false}, {"批发单明细", "商品编号", false},
    {"批发单明细", "分类", false},
    {"采购单明细", "单号", false}, {"采购单明细", "日期", false}, {"采购单明细", "商品编号", false},
    {"采购单明细", "分类", false},
    {"调失单", "单号", false},    {"调失单", "日期", false},
    {"调失单明细", "单号", false}, {"调失单明细", "日期", false}, {"调失单明细", "商品编号", false},
    {"盘点单", "单号", false},    {"盘点单", "日期", false},
    {"盘点单明细", "单号", false}, {"盘点单明细", "日期", false}, {"盘点单明细", "商品编号", false},
    {"收款单", "单号", false},    {"收款单", "日期", false},    {"收款单明细", "收款单号", false},
    {"付款单", "单号", false},    {"付款单", "日期", false},    {"付款单明细", "付款单号", false},
    {"员工工资", "日期", false},
    {"付款明细", "单号", false},  {"付款明细", "班次", false},  {"付款明细", "日期", false},
    {"储值明细", "会员卡号", false}, {"交班结算", "编号", false}, {"交班结算", "日期", false},
    {"交班结算", "收银台", false},
    {"现金支出", "班次", false},
};

const char* typeName(ColumnType type)
{
    switch (type) {
    case ColumnType::Number:
        return "NUMERIC(18,4)";
    case ColumnType::Integer:
        return "INTEGER";
    case ColumnType::Text:
        break;
    }
    return "TEXT";
}

// The one mapping of column types to both engines. Texts on the server
// compare and sort by code point, as the file does (BINARY), whatever the
// server's language: numbers, dates and names come out in the same order.
QString columnDdl(const Database& db, const ColumnDef& c)
{
    QString type = QString::fromLatin1(typeName(c.type));
    if (db.isServer() && c.type == ColumnType::Text)
        type += QStringLiteral(" COLLATE \"C\"");
    return QStringLiteral("\"%1\" %2").arg(c.name, type);
}

// The table as the given version makes it, under its own name or another.
void createTable(Database& db, const TableDef& t, int version, const QString& name = {})
{
    QStringList parts;
    // The row number (a server database is always made at the current
    // version; a file before version 9 has only the engine's hidden one).
    const QString rowid = QString::fromLatin1(RowId);
    if (db.isServer())
        parts << QStringLiteral("\"%1\" BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY").arg(rowid);
    else if (version >= RowIdVersion)
        parts << QStringLiteral("\"%1\" INTEGER PRIMARY KEY").arg(rowid);
    for (const ColumnDef& c : t.defs)
        if (c.since <= version)
            parts << columnDdl(db, c);
    db.exec(QStringLiteral("CREATE TABLE \"%1\" (%2)").arg(name.isEmpty() ? t.name : name, parts.join(QStringLiteral(", "))));
}

// The indexes of the tables the given version has (each keeps its number).
void createIndexes(Database& db, int version)
{
    int n = 0;
    for (const IndexDef& ix : kIndexes) {
        const TableDef* t = table(QString::fromUtf8(ix.table));
        if (t && (t->since > version || !t->columnsAt(version).contains(QString::fromUtf8(ix.column)))) {
            ++n;
            continue;
        }
        db.exec(QStringLiteral("CREATE %1INDEX IF NOT EXISTS ix_%2 ON %3 (\"%4\")")
                    .arg(ix.unique ? QStringLiteral("UNIQUE ") : QString())
                    .arg(++n)
                    .arg(QString::fromUtf8(ix.table), QString::fromUtf8(ix.column)));
    }
}

// The indexes the database holds, by name. The ensure functions below make
// only the missing ones: on the server even CREATE INDEX IF NOT EXISTS
// locks the table against writes, and a till opening while the others
// post must not stop them (nor deadlock with them).
QSet<QString> indexNames(const Database& db)
{
    QSet<QString> names;
    const QString sql = db.isServer()
        ? QStringLiteral("SELECT indexname AS name FROM pg_indexes WHERE schemaname=current_schema()")
        : QStringLiteral("SELECT name FROM sqlite_master WHERE type='index'");
    for (const QVariantMap& r : db.rows(sql))
        names.insert(r.value(QStringLiteral("name")).toString());
    return names;
}

// The reports list a kind's lines of a date range in date order: an index
// on (分类, 日期) of each line table shared by several kinds finds the first
// of them at once (tables of one kind use their index on 日期). Made
// whenever missing, like the number indexes below.
void ensureReportIndexes(Database& db, const QSet<QString>& have)
{
    QSet<QString> done;
    for (const DocumentKindDef& k : DocumentKinds::all()) {
        if (k.lineKindValue.isEmpty() || done.contains(k.lineTable))
            continue;
        done.insert(k.lineTable);
        if (!have.contains(QStringLiteral("ix_day_") + k.lineTable))
            db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS \"ix_day_%1\" ON %1 (分类, 日期)").arg(k.lineTable));
    }
}

// The next number of a kind that shares its table with another kind is the
// greatest 单号 of its 类别: an index on both answers it without a scan.
// The index is unique (on 单号 alone for a table of one kind), so that two
// tills saving at the same moment never store one number twice: the
// second one's save fails and is run again with the next number.
// Indexes hold no data of their own, so they are made whenever missing,
// on a new file and on every open of an older one.
void ensureNumberIndexes(Database& db, const QSet<QString>& have)
{
    QSet<QString> done;
    for (const DocumentKindDef& k : DocumentKinds::all()) {
        if (done.contains(k.headerTable))
            continue;
        done.insert(k.headerTable);
        const QString index = k.kindValue.isEmpty() ? QStringLiteral("ix_no_%1") : QStringLiteral("ix_next_%1");
        if (have.contains(index.arg(k.headerTable)))
            continue;
        const QString unique = QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS \"%1\" ON %2 (%3)")
                                   .arg(index.arg(k.headerTable), k.headerTable,
                                        k.kindValue.isEmpty() ? QStringLiteral("单号") : QStringLiteral("类别, 单号"));
        if (db.isServer()) {
            db.exec(unique);
            continue;
        }
        try {
            db.exec(unique);
        } catch (const DbError&) {
            // An older file holding a number twice keeps a plain index: its
            // one writer needs no more.
            if (!k.kindValue.isEmpty())
                db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS \"ix_next_%1\" ON %1 (类别, 单号)").arg(k.headerTable));
        }
    }
}

// The statistics total a long period by brand straight from one index per
// sales line table, already in brand order and holding every summed column,
// so a year of lines is read without touching the table or sorting.
void ensureStatisticsIndexes(Database& db, const QSet<QString>& have)
{
    for (const DocumentKindDef& k : DocumentKinds::all()) {
        const TableDef* lines = table(k.lineTable);
        if (k.salesChannel == 0 || !lines || have.contains(QStringLiteral("ix_stat_") + k.lineTable))
            continue;
        QStringList cols{QStringLiteral("商品品牌")};
        for (const char* c : {"分类", "日期", "挂单", "流程", "数量"})
            if (lines->columns.contains(QString::fromUtf8(c)))
                cols << QString::fromUtf8(c);
        cols << k.listPriceColumn << QStringLiteral("金额") << QStringLiteral("成本金额") << QStringLiteral("利润额");
        db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS \"ix_stat_%1\" ON %1 (%2)")
                    .arg(k.lineTable, QStringLiteral("\"") + cols.join(QStringLiteral("\",\"")) + QStringLiteral("\"")));
    }
}

// The indexes made whenever missing, on a new database and at every open.
void ensureIndexes(Database& db)
{
    const QSet<QString> have = indexNames(db);
    ensureReportIndexes(db, have);
    ensureNumberIndexes(db, have);
    ensureStatisticsIndexes(db, have);
}

void setVersion(Database& db, int v)
{
    db.exec(QStringLiteral("UPDATE merxa_schema SET version=?"), {v});
}

// Version 3 also seals a mail password an older version kept in clear.
void sealClearMailPasswords(Database& db)
{
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT 信息编号, 邮箱密码 FROM 系统设置"))) {
        const QString pw = r.value(QStringLiteral("邮箱密码")).toString();
        if (pw.isEmpty() || pw == QStringLiteral("无") || SecretBox::isSealed(pw))
            continue;
        try {
            db.exec(QStringLiteral("UPDATE 系统设置 SET 邮箱密码=? WHERE 信息编号=?"),
                    {SecretBox::seal(pw), r.value(QStringLiteral("信息编号"))});
        } catch (const SecretBox::Error&) {
            // No key folder: the password stays readable until it is saved again.
        }
    }
}

} // namespace

void ensureWalkInCustomer(Database& db)
{
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM 客户 WHERE trim(名称)=?"), {kWalkInCustomer}).toInt() > 0)
        return;
    QVariantMap row{{QStringLiteral("编号"), nextMasterCode(db, QStringLiteral("客户"))},
                    {QStringLiteral("名称"), kWalkInCustomer}};
    for (const char* c : {"电话", "传真", "地址", "邮编", "联系人", "开户银行", "账号", "备注"})
        row.insert(QString::fromUtf8(c), QStringLiteral("无"));
    db.insert(QStringLiteral("客户"), row);
}

namespace {

struct DataStep {
    int version;
    void (*run)(Database&);
};

// Version 5: the lines of payments and receipts stored before it have an
// empty remark, not a missing one.
void emptySettlementRemarks(Database& db)
{
    db.exec(QStringLiteral("UPDATE 付款单明细 SET 备注='' WHERE 备注 IS NULL"));
    db.exec(QStringLiteral("UPDATE 收款单明细 SET 备注='' WHERE 备注 IS NULL"));
}

// Version 7: the goods search index, filled from the goods already stored.
// ---- SQLite only: a full-text table and triggers (store/GoodsSearch.cpp).
void createGoodsSearch(Database& db)
{
    GoodsSearch::create(db);
}

// Version 8: a shop that chose its receipt printer keeps its receipts; the
// walk-in customer every retail sale starts with is there.
void receiptsAndWalkInCustomer(Database& db)
{
    db.exec(QStringLiteral("UPDATE 系统设置 SET 打印小票='Y' WHERE trim(COALESCE(小票打印机名称,'')) NOT IN ('','无')"));
    ensureWalkInCustomer(db);
}

// Version 9: the file's tables declare their row number, so that it is a
// column of the table like the server's and no VACUUM can renumber it (the
// hidden rowid of a table without one may change then). Each table is
// rebuilt once, its rows copied with their numbers in number order; its
// indexes and the goods search's triggers, dropped with it, are made again.
void declareRowIds(Database& db)
{
    if (db.isServer())
        return; // a server database has it from the start
    const QString rowid = QString::fromLatin1(RowId);
    const QString temp = QStringLiteral("merxa_rebuild");
    // The goods search is made again over the rebuilt goods.
    const bool search = db.hasTable(QStringLiteral("商品检索"));
    if (search)
        GoodsSearch::drop(db);
    for (const TableDef& t : tables()) {
        if (t.since > RowIdVersion)
            continue;
        QStringList cols;
        for (const QString& c : t.columnsAt(RowIdVersion))
            cols << QStringLiteral("\"%1\"").arg(c);
        createTable(db, t, RowIdVersion, temp);
        db.exec(QStringLiteral("INSERT INTO %1 (%2, %3) SELECT rowid, %3 FROM \"%4\" ORDER BY rowid")
                    .arg(temp, rowid, cols.join(u','), t.name));
        db.exec(QStringLiteral("DROP TABLE \"%1\"").arg(t.name));
        db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO \"%2\"").arg(temp, t.name));
    }
    createIndexes(db, RowIdVersion);
    if (search)
        GoodsSearch::create(db);
}

// The methods a new shop takes payments by; the owner adds more.
constexpr const char* kFirstPaymentMethods[] = {"现金", "银行卡", "微信", "支付宝", "储值卡"};

void seedPaymentMethods(Database& db)
{
    int order = 0;
    for (const char* name : kFirstPaymentMethods)
        db.insert(QStringLiteral("付款方式"), {{QStringLiteral("名称"), QString::fromUtf8(name)},
                                               {QStringLiteral("顺序"), ++order}});
}

// Version 10: the payment methods; every member starts with no stored
// value; the new tables' indexes.
void counterMoney(Database& db)
{
    seedPaymentMethods(db);
    db.exec(QStringLiteral("UPDATE 会员 SET 储值余额=0"));
    createIndexes(db, 10);
}

// Version 12: the audit log refuses changes; whoever manages the users
// may read it.
void auditLog(Database& db)
{
    AuditLog::create(db);
    db.exec(QStringLiteral("UPDATE 用户 SET 操作日志='Y' WHERE 用户管理='Y'"));
}

const DataStep kDataSteps[] = {
    {3, sealClearMailPasswords},
    {5, emptySettlementRemarks},
    {7, createGoodsSearch},
    {8, receiptsAndWalkInCustomer},
    {9, declareRowIds},
    {10, counterMoney},
    {12, auditLog},
};

// Brings a database of version v-1 to version v: the tables and columns
// version v added (columns of the settings row take their defaults), then
// the version's data step.
void upgradeTo(Database& db, int v)
{
    const QVariantMap defaults = SettingsStore::defaults();
    for (const TableDef& t : tables()) {
        if (t.since == v) {
            createTable(db, t, v);
            continue;
        }
        if (t.since > v)
            continue;
        for (const ColumnDef& c : t.defs) {
            if (c.since != v)
                continue;
            db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(t.name, columnDdl(db, c)));
            if (t.name == QStringLiteral("系统设置"))
                db.exec(QStringLiteral("UPDATE 系统设置 SET \"%1\"=?").arg(c.name), {defaults.value(c.name)});
        }
    }
    for (const DataStep& s : kDataSteps)
        if (s.version == v)
            s.run(db);
    setVersion(db, v);
}

} // namespace

int rowsOfNewDatabase(const QString& table)
{
    if (table == QStringLiteral("系统设置") || table == QStringLiteral("商品类别"))
        return 1;
    if (table == QStringLiteral("付款方式"))
        return int(std::size(kFirstPaymentMethods));
    return 0;
}

const QList<TableDef>& tables()
{
    static const QList<TableDef> t = withVersions(buildTables());
    return t;
}
const TableDef* table(const QString& name)
{
    for (const TableDef& t : tables())
        if (t.name == name)
            return &t;
    return nullptr;
}

const QStringList& rightColumns()
{
    // In the order 用户 holds them: the first version's, then each later one's.
    static const QStringList r = [] {
        const TableDef& users = *table(QStringLiteral("用户"));
        QStringList l;
        for (const QString& c : users.columns)
            if (UserRights::byColumn(c))
                l << c;
        return l;
    }();
    return r;
}

void create(Database& db)
{
    createAt(db, CurrentVersion);
}

void createAt(Database& db, int version)
{
    Transaction tx(db);
    db.exec(QStringLiteral("CREATE TABLE merxa_schema (version INTEGER NOT NULL)"));
    db.exec(QStringLiteral("INSERT INTO merxa_schema (version) VALUES (?)"), {version});
    for (const TableDef& t : tables())
        if (t.since <= version)
            createTable(db, t, version);
    createIndexes(db, version);
    db.exec(QStringLiteral("INSERT INTO 商品类别 (\"key\",\"parent\",\"text\",\"image\",\"selectedimage\") "
                           "VALUES ('1_','0_',?,2,1)"),
            {QStringLiteral("全部商品")});
    QVariantMap settings;
    const QVariantMap defaults = SettingsStore::defaults();
    for (const QString& c : table(QStringLiteral("系统设置"))->columnsAt(version))
        settings.insert(c, defaults.value(c));
    db.insert(QStringLiteral("系统设置"), settings);
    if (version >= 7)
        createGoodsSearch(db);
    if (version >= 10)
        seedPaymentMethods(db);
    if (version >= 12)
        AuditLog::create(db);
    ensureIndexes(db);
    tx.commit();
}

int version(const Database& db)
{
    try {
        if (!db.hasTable(QStringLiteral("merxa_schema")))
            return -1;
        const QVariant v = db.scalar(QStringLiteral("SELECT version FROM merxa_schema"));
        return v.isValid() ? v.toInt() : -1;
    } catch (const DbError&) {
        return -1; // not a database at all
    }
}

void upgrade(Database& db)
{
    const int from = version(db);
    if (from < 1 || from > CurrentVersion)
        return;
    Transaction tx(db);
    for (int v = from + 1; v <= CurrentVersion; ++v)
        upgradeTo(db, v);
    ensureIndexes(db);
    GoodsSearch::ensure(db);
    tx.commit();
}

} // namespace merxa::Schema

namespace merxa {

QStringList TableDef::columnsAt(int version) const
{
    QStringList out;
    for (const ColumnDef& c : defs)
        if (c.since <= version)
            out << c.name;
    return out;
}

} // namespace merxa
