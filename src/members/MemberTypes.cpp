/*
 * Describes the member type table for the shared record screens, and checks and stores one type.
 * kind() builds the table, field and column description once. MemberType moves a type to and from
 * a list line whose hidden last cell holds the row identity. save() trims and checks the input,
 * then, inside one transaction, refuses a code or name another row holds and inserts or updates.
 * discountOf() gives a type's discount, with 1 as the fallback.
 */
#include "members/MemberTypes.h"

#include "core/Prompt.h"
#include "store/Database.h"
#include "store/Format.h"


namespace merxa::memberTypes {

namespace {

const QString kTable = QStringLiteral("会员类别");
// Upgrade points beyond this are a typing slip.
constexpr double kMaxPoints = 999999999.0;

bool isRatio(double d)
{
    return d > 0 && d <= 1;
}

// The row being changed is left out of the search, so a type does not clash with itself.
bool taken(const Database& db, const char* column, const QString& value, qint64 rowId)
{
    return db
        .scalar(QStringLiteral("SELECT 1 FROM 会员类别 WHERE %1=? AND rowid<>? LIMIT 1").arg(QString::fromUtf8(column)),
                {value, rowId})
        .isValid();
}

RecordKind buildKind()
{
    auto u = [](const char* s) { return QString::fromUtf8(s); };
    RecordKind k;
    k.table = kTable;
    k.title = u("会员类型");
    k.fields = {requiredField(u("编号"), u("编号")), requiredField(u("名称"), u("名称")),
                requiredField(u("折扣"), u("折扣")), requiredField(u("升级积分"), u("升级积分"))};
    const int widths[] = {100, 160, 80, 90};
    // Only the four visible columns get list columns, so the row identity stays hidden; discount
    // and points are right-aligned, and discount is tagged as money.
    for (int i = 0; i < ColRowId; ++i) {
        ListColumn c;
        c.heading = c.field = k.fields.at(i).column;
        c.width = widths[i];
        if (i >= ColDiscount)
            c.align = Qt::AlignRight;
        if (i == ColDiscount)
            c.tag = QStringLiteral("money");
        k.columns << c;
    }
    k.codeTaken = u("该编号已存在。");
    return k;
}

} // namespace

const RecordKind& kind()
{
    static const RecordKind k = buildKind();
    return k;
}

ListRow MemberType::toRow() const
{
    // A new type (rowId 0) gets an empty identity cell, which fromRow reads back as 0.
    return {code, name, discount, points, rowId > 0 ? QString::number(rowId) : QString()};
}

MemberType MemberType::fromRow(const ListRow& row)
{
    MemberType t;
    t.code = row.value(ColCode);
    t.name = row.value(ColName);
    t.discount = row.value(ColDiscount);
    t.points = row.value(ColPoints);
    t.rowId = row.value(ColRowId).toLongLong();
    return t;
}

Field save(Database& db, Prompt& prompt, const MemberType& type, ListRow* line)
{
    auto refuse = [&prompt](const QString& text, Field f) {
        prompt.message(text);
        return f;
    };
    MemberType t = type;
    for (QString* s : {&t.code, &t.name, &t.discount, &t.points})
        *s = s->trimmed();
    if (t.code.isEmpty())
        return refuse(QStringLiteral("请输入编号。"), Field::Code);
    if (t.name.isEmpty())
        return refuse(QStringLiteral("请输入名称。"), Field::Name);
    // The discount is rounded before the range check: "0.004" becomes 0.00 and is refused, while
    // "1.004" becomes 1.00 and passes.
    const double discount = roundHalfAway(toNumber(t.discount), 2);
    if (!isNumeric(t.discount) || !isRatio(discount))
        return refuse(QStringLiteral("请输入正确的折扣值。"), Field::Discount);
    // A whole number: halves go to the even number (2.5 -> 2).
    const double points = roundHalfEven(toNumber(t.points), 0);
    // Example: "0.4" rounds to 0 and is refused.
    if (!isNumeric(t.points) || points <= 0 || points > kMaxPoints)
        return refuse(QStringLiteral("请输入正确的升级积分值。"), Field::Points);

    const bool modify = t.rowId > 0;
    // The uniqueness checks and the write share this transaction, which is committed only after
    // the write.
    Transaction tx(db);
    if (taken(db, "编号", t.code, modify ? t.rowId : 0))
        return refuse(kind().codeTaken, Field::Code);
    // Members name their type, so two types of one name cannot be told apart.
    if (taken(db, "名称", t.name, modify ? t.rowId : 0))
        return refuse(QStringLiteral("该会员类型名称已存在。"), Field::Name);
    // The stored points are the rounded whole number, not the typed text.
    const qint64 whole = qint64(points);
    if (modify) {
        db.exec(QStringLiteral("UPDATE 会员类别 SET 编号=?, 名称=?, 折扣=?, 升级积分=? WHERE rowid=?"),
                {t.code, t.name, discount, whole, t.rowId});
    } else {
        t.rowId = db.exec(QStringLiteral("INSERT INTO 会员类别 (编号, 名称, 折扣, 升级积分) VALUES (?,?,?,?)"),
                          {t.code, t.name, discount, whole})
                      .lastInsertId()
                      .toLongLong();
    }
    tx.commit();
    prompt.message(modify ? QStringLiteral("修改成功。") : QStringLiteral("新增成功。"));
    // The returned line holds the stored forms: the discount formatted as money, the whole points,
    // and the new or kept row identity.
    if (line) {
        t.discount = fmtMoney(discount);
        t.points = QString::number(whole);
        *line = t.toRow();
    }
    return Field::None;
}

double discountOf(const Database& db, const QString& name)
{
    // The name is compared with the stored name as is; when several types share it, the lowest
    // rowid wins.
    const QVariant v = db.scalar(QStringLiteral("SELECT 折扣 FROM 会员类别 WHERE 名称=? ORDER BY rowid LIMIT 1"),
                                 {name.trimmed()});
    if (!v.isValid() || !isNumeric(v.toString()))
        return 1.0;
    const double d = toNumber(v);
    return isRatio(d) ? d : 1.0;
}

} // namespace merxa::memberTypes
