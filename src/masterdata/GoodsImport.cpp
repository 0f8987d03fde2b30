/*
 * Turns a parsed sheet into a plan of goods rows and stores it. matchColumns maps each heading to
 * a field, and check reads the database and sorts each later row into added, updated or refused
 * while collecting new brands. apply writes the plan in one transaction, and summary renders the
 * counts and the first refusals. The Field enum indexes kFields, the cells check reads and the
 * values it builds, so all three must keep the same order. insertAll builds its statement from the
 * first added row alone, which works because check gives every added row the same columns.
 */
#include "masterdata/GoodsImport.h"

#include "core/Decimal.h"
#include "core/Records.h"
#include "masterdata/Goods.h"
#include "store/AuditLog.h"
#include "store/Database.h"
#include "store/GoodsSearch.h"
#include "store/Numbering.h"

#include <QDate>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>

namespace merxa::goodsimport {

namespace {

struct FieldDef {
    const char* column;
    const char* headings; // other headings that mean it, comma separated
};

// Indexed by Field, so the rows must stay in the enum's order.
const FieldDef kFields[FieldCount] = {
    {"商品编号", "编号,商品编码,编码,条码,条形码,商品条码,货号,code,barcode"},
    {"商品名称", "名称,品名,商品名,name"},
    {"商品类别", "类别,分类,商品分类,类目"},
    {"商品规格", "规格,型号,规格型号"},
    {"商品单位", "单位,计量单位"},
    {"商品品牌", "品牌"},
    {"供应商", "供货商,供应商名称"},
    {"零售价", "吊牌价,售价,零售单价,销售价,price"},
    {"批发价", "批发单价"},
    {"库存上限", "上限"},
    {"库存下限", "下限"},
    {"过期日期", "有效期,有效期至,到期日期,保质期至"},
    {"备注", "说明"},
};

// Removes every whitespace character, including the full-width space, then lowercases, e.g. "商品
// 编号" becomes "商品编号" and "Code" becomes "code".
QString normalised(const QString& heading)
{
    static const QRegularExpression blanks(QStringLiteral("[\\s　]"));
    QString h = heading;
    h.remove(blanks);
    return h.toLower();
}

// The text of a field's cell in a row, trimmed; empty when no column fills
// it (never a null text: goods texts are stored as '', never NULL).
QString cellOf(const SheetRow& row, const QVector<int>& columnOfField, int field)
{
    const int c = columnOfField.at(field);
    // A field with no column, or a row shorter than that column, reads as empty.
    const QString text = c < 0 || c >= row.cells.size() ? QString() : row.cells.at(c).trimmed();
    return text.isNull() ? QStringLiteral("") : text;
}

// An amount as people write it in a sheet: "12.5", "¥12.50", "1,200", "3元".
std::optional<Decimal> amount(QString text)
{
    // Strips a leading ¥ or ￥, every ASCII or full-width comma, every blank and a trailing 元, e.g.
    // "¥1,200" becomes "1200" and "3元" becomes "3".
    static const QRegularExpression decoration(QStringLiteral("^[¥￥]|[,，\\s]|元$"));
    text.remove(decoration);
    const std::optional<Decimal> d = Decimal::parse(text);
    // Text Decimal cannot parse and negative amounts both give no value, which check turns into a
    // refusal.
    if (!d || *d < 0)
        return std::nullopt;
    return d->rounded(2);
}

// A date as a sheet holds it: "2027-03-01", "2027/3/1", "2027.3.1",
// "20270301", a date with a time after it, or the day number a spreadsheet
// stores (days since 1899-12-30).
QDate dateOf(const QString& text)
{
    // Accepts -, /, . or 年 and 月 as separators, an optional 日 and anything after a space or T,
    // e.g. "2027/3/1 08:00" gives 2027-03-01. A match with an impossible day such as 2027-13-01
    // returns an invalid date here without trying the other forms.
    static const QRegularExpression ymd(QStringLiteral("^(\\d{4})[-/.年](\\d{1,2})[-/.月](\\d{1,2})日?(?:[ T].*)?$"));
    if (const auto m = ymd.match(text); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    static const QRegularExpression compact(QStringLiteral("^\\d{8}$"));
    // Eight digits are read as yyyyMMdd before the day-number test below, so "20270301" is never
    // taken as a day count.
    if (compact.match(text).hasMatch())
        return QDate::fromString(text, QStringLiteral("yyyyMMdd"));
    static const QRegularExpression serial(QStringLiteral("^\\d{1,7}(?:\\.\\d+)?$"));
    if (serial.match(text).hasMatch()) {
        // A fraction, the time of day, is dropped, e.g. "2.75" counts 2 days and gives 1900-01-01.
        const int days = int(text.toDouble());
        // Day numbers outside this range, including 0, fall through to an invalid date.
        if (days >= 1 && days <= 2958465)
            return QDate(1899, 12, 30).addDays(days);
    }
    return {};
}

QSet<QString> nameSet(const Database& db, const QString& table)
{
    const QStringList names = goods::names(db, table);
    return QSet<QString>(names.begin(), names.end());
}

// Adds rows of one shape (the same columns), one prepared statement for all.
void insertAll(Database& db, const QList<GoodsRow>& rows)
{
    if (rows.isEmpty())
        return;
    const QStringList& columns = rows.first().columns;
    // One ? per column, e.g. three columns give "VALUES (?,?,?)".
    const QString sql = QStringLiteral("INSERT INTO 商品信息 (%1) VALUES (%2)")
                            .arg(columns.join(u','), QStringList(columns.size(), QStringLiteral("?")).join(u','));
    // Each row runs the same SQL text with its own values, which must line up with the first row's
    // columns.
    for (const GoodsRow& g : rows)
        db.run(sql, g.values);
}

} // namespace

QString fieldColumn(int field)
{
    // field must lie in 0 to FieldCount-1; nothing here checks it.
    return QString::fromUtf8(kFields[field].column);
}

const QStringList& headings(int field)
{
    // Split once on first use and kept for the life of the program.
    static const QList<QStringList> all = [] {
        QList<QStringList> l;
        for (const FieldDef& f : kFields)
            l << QString::fromUtf8(f.headings).split(u',');
        return l;
    }();
    return all.at(field);
}

QVector<int> matchColumns(const QStringList& header)
{
    // out holds one entry per column; taken holds one per field, so each field goes to one column
    // at most.
    QVector<int> out(header.size(), -1);
    QVector<bool> taken(FieldCount, false);
    // Exact column names first, so that "商品编号" beats a "编号" before it.
    for (int pass = 0; pass < 2; ++pass) {
        for (int c = 0; c < header.size(); ++c) {
            if (out[c] >= 0)
                continue;
            const QString h = normalised(header.at(c));
            if (h.isEmpty())
                continue;
            for (int f = 0; f < FieldCount; ++f) {
                if (taken[f])
                    continue;
                // Pass 0 compares with the column name only and pass 1 with the lowercased
                // aliases. For the header "编号","商品编号", pass 0 gives column 1 to Code; in pass 1
                // "编号" finds Code taken and no other field using it, so column 0 stays -1.
                const bool hit = pass == 0 ? h == fieldColumn(f)
                                           : std::any_of(headings(f).begin(), headings(f).end(),
                                                         [&h](const QString& a) { return h == a.toLower(); });
                if (hit) {
                    out[c] = f;
                    taken[f] = true;
                    break;
                }
            }
        }
    }
    return out;
}

int missingField(const QVector<int>& columns, std::initializer_list<int> needed)
{
    // Returns the first needed field in the caller's order, e.g. needed {Code, Name} with only
    // Code matched gives Name.
    for (int f : needed)
        if (!columns.contains(f))
            return f;
    return -1;
}

Plan check(const Database& db, const Sheet& sheet, const QVector<int>& columns, bool update)
{
    Plan plan;
    // A sheet holding only the heading row, or nothing, gives an empty plan.
    if (sheet.rows.size() < 2)
        return plan;
    QVector<int> columnOfField(FieldCount, -1);
    // Reverses the mapping; when two columns claim a field the first wins, and values outside 0 to
    // FieldCount-1 are ignored.
    for (int c = 0; c < columns.size(); ++c)
        if (columns.at(c) >= 0 && columns.at(c) < FieldCount && columnOfField[columns.at(c)] < 0)
            columnOfField[columns.at(c)] = c;

    QSet<QString> stored;
    // Stored codes are trimmed so they compare with the trimmed cells.
    for (QSqlQuery q = db.exec(QStringLiteral("SELECT 商品编号 FROM 商品信息")); q.next();)
        stored.insert(q.value(0).toString().trimmed());
    const QSet<QString> units = nameSet(db, QStringLiteral("基本计量单位"));
    const QSet<QString> categories = nameSet(db, QStringLiteral("商品类别"));
    // Not const: a new brand is added as soon as it is found, so it enters newBrands once however
    // many rows use it.
    QSet<QString> brands = nameSet(db, QStringLiteral("商品品牌"));
    // An unseen code reads as 0 through value(), so only positive row numbers count as already
    // seen.
    QHash<QString, int> seen; // code → the row that gave it

    // Starts at 1 to skip the heading row.
    for (qsizetype i = 1; i < sheet.rows.size(); ++i) {
        const SheetRow& row = sheet.rows.at(i);
        QStringList cell;
        bool any = false;
        for (int f = 0; f < FieldCount; ++f) {
            cell << cellOf(row, columnOfField, f);
            any = any || !cell.last().isEmpty();
        }
        if (!any)
            continue; // a row with nothing the import reads
        auto refuse = [&](const QString& why) { plan.refused.append({row.number, why}); };
        const QString code = cell[Code];
        if (code.isEmpty()) {
            refuse(QStringLiteral("缺少商品编号"));
            continue;
        }
        if (const int first = seen.value(code); first > 0) {
            refuse(QStringLiteral("商品编号%1与第%2行重复").arg(code).arg(first));
            continue;
        }
        // Recorded before the later tests, so a second row with this code is refused as a repeat
        // even when this row is refused for another reason.
        seen.insert(code, row.number);
        const bool exists = stored.contains(code);
        if (exists && !update) {
            refuse(QStringLiteral("商品编号%1已经有了（没有选择更新）").arg(code));
            continue;
        }
        // The name is required only for new goods; an update may leave it empty to keep the stored
        // one.
        if (!exists && cell[Name].isEmpty()) {
            refuse(QStringLiteral("缺少商品名称"));
            continue;
        }
        QString why;
        QVariantList values;
        // Stops at the first reason. When no reason is found, every field has appended exactly one
        // value, so values.at(f) below matches field f.
        for (int f = 0; f < FieldCount && why.isEmpty(); ++f) {
            const QString& text = cell[f];
            switch (f) {
            case Retail:
            case Wholesale:
            case Upper:
            case Lower:
                if (text.isEmpty()) {
                    values << Decimal().toVariant();
                } else if (const auto d = amount(text)) {
                    values << d->toVariant();
                } else {
                    why = QStringLiteral("%1不是有效的金额：%2").arg(fieldColumn(f), text);
                }
                break;
            case Expiry:
                if (text.isEmpty()) {
                    // An empty date is stored as '' rather than NULL, in line with the other goods
                    // texts.
                    values << QStringLiteral("");
                } else if (const QDate d = dateOf(text); d.isValid()) {
                    values << d.toString(QStringLiteral("yyyy-MM-dd"));
                } else {
                    why = QStringLiteral("过期日期不是有效的日期：%1").arg(text);
                }
                break;
            case Unit:
                if (!text.isEmpty() && !units.contains(text))
                    why = QStringLiteral("没有这个单位：%1").arg(text);
                values << text;
                break;
            case Category:
                if (!text.isEmpty() && !categories.contains(text))
                    why = QStringLiteral("没有这个类别：%1").arg(text);
                values << text;
                break;
            case Remark:
                // remarkTooLong gives an empty text when the remark fits, which lets the loop
                // continue.
                why = remarkTooLong(text);
                values << text;
                break;
            default:
                values << text;
            }
        }
        if (!why.isEmpty()) {
            refuse(why);
            continue;
        }
        // Checked only after the row passed, so a refused row never adds a brand.
        if (!cell[Brand].isEmpty() && !brands.contains(cell[Brand])) {
            brands.insert(cell[Brand]);
            plan.newBrands << cell[Brand];
        }
        GoodsRow g;
        g.row = row.number;
        g.code = code;
        for (int f = 0; f < FieldCount; ++f) {
            // For example, an existing code with only 零售价 filled updates just 商品编号 and 零售价.
            if (exists && cell[f].isEmpty())
                continue; // an update keeps what is stored
            g.columns << fieldColumn(f);
            g.values << values.at(f);
        }
        if (exists) {
            plan.updated.append(std::move(g));
        } else {
            // The sheet has no picture field, so new goods get an empty 商品图片.
            g.columns << QStringLiteral("商品图片");
            g.values << QStringLiteral("");
            plan.added.append(std::move(g));
        }
    }
    return plan;
}

void apply(Database& db, const Plan& plan, const QString& user)
{
    // The transaction lives inside the lambda given to retrying, so each run starts with its own
    // Transaction.
    db.retrying([&] {
        Transaction tx(db);
        // Each new brand takes the next code from nextMasterCode inside the same transaction as
        // the goods.
        for (const QString& brand : plan.newBrands)
            db.insert(QStringLiteral("商品品牌"),
                      {{QStringLiteral("编号"), nextMasterCode(db, QStringLiteral("商品品牌"))},
                       {QStringLiteral("名称"), brand}});
        // A whole catalogue fills the file's search index once after, not
        // row by row through its triggers.
        const bool rebuild = !db.isServer() && plan.added.size() + plan.updated.size() >= 1000
            && GoodsSearch::present(db);
        // Dropped before any goods row is written and created again after the last one.
        if (rebuild)
            GoodsSearch::drop(db);
        insertAll(db, plan.added);
        for (const GoodsRow& g : plan.updated) {
            QStringList sets;
            for (const QString& c : g.columns)
                sets << c + QStringLiteral("=?");
            QVariantList binds = g.values;
            // The code comes last to fill the WHERE placeholder after the SET values.
            binds << g.code;
            db.run(QStringLiteral("UPDATE 商品信息 SET %1 WHERE 商品编号=?").arg(sets.join(u',')), binds);
        }
        if (rebuild)
            GoodsSearch::create(db);
        // The log line counts refused rows too, though none of them is written.
        AuditLog::add(db, user, AuditLog::kGoodsImported,
                      QStringLiteral("新增%1行，更新%2行，拒绝%3行")
                          .arg(plan.added.size())
                          .arg(plan.updated.size())
                          .arg(plan.refused.size()));
        tx.commit();
    });
}

QString summary(const Plan& plan, int refusalsShown)
{
    QString s = QStringLiteral("新增 %1 行，更新 %2 行，拒绝 %3 行。")
                    .arg(plan.added.size())
                    .arg(plan.updated.size())
                    .arg(plan.refused.size());
    if (!plan.newBrands.isEmpty())
        s += QStringLiteral("\n新增品牌：%1").arg(plan.newBrands.join(QStringLiteral("、")));
    // Lists at most refusalsShown refusals in plan order.
    for (int i = 0; i < plan.refused.size() && i < refusalsShown; ++i)
        s += QStringLiteral("\n第%1行：%2").arg(plan.refused.at(i).row).arg(plan.refused.at(i).reason);
    // For example, 25 refusals with 20 shown adds "……还有 5 行被拒绝。".
    if (plan.refused.size() > refusalsShown)
        s += QStringLiteral("\n……还有 %1 行被拒绝。").arg(plan.refused.size() - refusalsShown);
    return s;
}

} // namespace merxa::goodsimport
