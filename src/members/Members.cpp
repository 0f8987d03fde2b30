#include "members/Members.h"

#include "members/MemberTypes.h"
#include "core/Prompt.h"
#include "store/Database.h"
#include "store/Format.h"

#include <QSqlQuery>
#include <cmath>

namespace merxa::members {

namespace {

const QString kNone = QStringLiteral("无");
// Points beyond this are a typing slip, not a balance.
constexpr double kMaxPoints = 999999999.0;

// Stored columns in list order (会员姓名 is 会员名称).
const char* const kSelect = "SELECT 会员卡号, 会员类型, 会员名称, 积分, 发卡日期, 会员生日, 联系电话, 会员QQ, "
                            "联系地址, 备注, rowid FROM 会员";

QString dateText(const QVariant& v)
{
    const QString s = v.toString().trimmed();
    const QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? fmtDate(d) : s;
}

// Points as the list shows them: a whole number without decimals.
QString pointsText(double value)
{
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return fmtMoney(value);
}

QString pointsText(const QVariant& stored)
{
    if (stored.isNull() || stored.toString().trimmed().isEmpty())
        return {};
    if (!isNumeric(stored.toString()))
        return stored.toString().trimmed();
    return pointsText(toNumber(stored));
}

bool cardTaken(const Database& db, const QString& card, qint64 rowId)
{
    return db.scalar(QStringLiteral("SELECT 1 FROM 会员 WHERE 会员卡号=? AND rowid<>? LIMIT 1"), {card, rowId})
        .isValid();
}

} // namespace

QVector<ListColumn> listColumns()
{
    const Qt::Alignment right = Qt::AlignRight;
    return {{QStringLiteral("会员卡号"), 110},
            {QStringLiteral("会员类型"), 90},
            {QStringLiteral("会员姓名"), 90},
            {QStringLiteral("积分"), 70, right},
            {QStringLiteral("发卡日期"), 90, Qt::AlignLeft, QStringLiteral("date")},
            {QStringLiteral("会员生日"), 90},
            {QStringLiteral("联系电话"), 110},
            {QStringLiteral("会员QQ"), 100},
            {QStringLiteral("联系地址"), 180},
            {QStringLiteral("备注"), 140},
            {QStringLiteral("rowid"), 0}};
}

const QStringList& queryFields()
{
    static const QStringList f = QString::fromUtf8("会员卡号,会员类型,会员名称,联系电话,会员生日,会员QQ").split(u',');
    return f;
}

QVector<ListRow> lines(const Database& db, const ListQuery& condition)
{
    QVariantList binds;
    const QString where = ListQuery::make(queryFields(), condition.field, condition.text).where(binds);
    QSqlQuery q = db.exec(QString::fromUtf8(kSelect) + where + QStringLiteral(" ORDER BY rowid"), binds);
    QVector<ListRow> out;
    while (q.next()) {
        ListRow r;
        r.reserve(ColumnCount);
        for (int c = 0; c < ColumnCount; ++c) {
            const QVariant v = q.value(c);
            if (c == ColPoints)
                r << pointsText(v);
            else if (c == ColIssued)
                r << dateText(v);
            else
                r << v.toString().trimmed();
        }
        out.append(r);
    }
    return out;
}

ListRow Member::toRow() const
{
    return {card, type, name, points, fmtDate(issued), birthday, phone, qq, address, remark,
            rowId > 0 ? QString::number(rowId) : QString()};
}

Member Member::fromRow(const ListRow& row)
{
    Member m;
    m.card = row.value(ColCard);
    m.type = row.value(ColType);
    m.name = row.value(ColName);
    m.points = row.value(ColPoints);
    const QDate d = QDate::fromString(row.value(ColIssued), QStringLiteral("yyyy-MM-dd"));
    m.issued = d.isValid() ? d : QDate::currentDate();
    m.birthday = row.value(ColBirthday);
    m.phone = row.value(ColPhone);
    m.qq = row.value(ColQQ);
    m.address = row.value(ColAddress);
    m.remark = row.value(ColRemark);
    m.rowId = row.value(ColRowId).toLongLong();
    return m;
}

QString normalBirthday(const QString& typed)
{
    const QString t = typed.trimmed();
    for (const char* f : {"yyyy-M-d", "yyyy/M/d", "yyyy.M.d", "yyyyMMdd", "yyyy年M月d日"}) {
        const QDate d = QDate::fromString(t, QString::fromUtf8(f));
        if (d.isValid() && d.year() >= 1900)
            return fmtDate(d);
    }
    // A month and day alone, checked in a leap year so 02-29 passes.
    for (const char* f : {"M-d", "M/d", "M.d", "M月d日", "MMdd"}) {
        const QDate d = QDate::fromString(QStringLiteral("2000-") + t, QStringLiteral("yyyy-") + QString::fromUtf8(f));
        if (d.isValid())
            return d.toString(QStringLiteral("MM-dd"));
    }
    return {};
}

int preselectedType(int count)
{
    if (count <= 0)
        return -1;
    return count >= 3 ? 2 : 0;
}

Field save(Database& db, Prompt& prompt, const Member& member, ListRow* line)
{
    auto refuse = [&prompt](const QString& text, Field f) {
        prompt.message(text);
        return f;
    };
    Member m = member;
    for (QString* s : {&m.card, &m.type, &m.name, &m.points, &m.birthday, &m.phone, &m.qq, &m.address, &m.remark})
        *s = s->trimmed();

    if (m.card.isEmpty())
        return refuse(QStringLiteral("请输入会员卡号。"), Field::Card);
    if (m.name.isEmpty())
        return refuse(QStringLiteral("请输入姓名。"), Field::Name);
    // Points are added to by every sale, so they must be a number.
    if (!isNumeric(m.points))
        return refuse(QStringLiteral("请输入积分。"), Field::Points);
    const double points = toNumber(m.points);
    if (points < 0 || points > kMaxPoints)
        return refuse(QStringLiteral("积分应在0到999999999之间。"), Field::Points);
    if (m.birthday.isEmpty())
        return refuse(QStringLiteral("请输入会员生日。"), Field::Birthday);
    const QString birthday = normalBirthday(m.birthday);
    if (birthday.isEmpty())
        return refuse(QStringLiteral("请输入正确的会员生日，例如 1990-03-15 或 03-15。"), Field::Birthday);
    if (m.phone.isEmpty())
        return refuse(QStringLiteral("请输入联系电话。"), Field::Phone);
    if (m.type.isEmpty())
        return refuse(QStringLiteral("请选择会员类型。"), Field::Type);
    if (!m.issued.isValid())
        return refuse(QStringLiteral("请输入正确的发卡日期。"), Field::Issued);

    const bool modify = m.rowId > 0;
    Transaction tx(db);
    if (cardTaken(db, m.card, modify ? m.rowId : 0))
        return refuse(QStringLiteral("该会员卡号已存在。"), Field::Card);
    if (!modify) {
        for (QString* s : {&m.qq, &m.address, &m.remark})
            if (s->isEmpty())
                *s = kNone;
    }
    const double discount = memberTypes::discountOf(db, m.type);
    const QVariantList values = {m.card, m.type, discount, m.name, points, fmtDate(m.issued), birthday,
                                 m.phone, m.qq, m.address, m.remark};
    const QString cols = QStringLiteral("会员卡号,会员类型,折扣,会员名称,积分,发卡日期,会员生日,联系电话,会员QQ,联系地址,备注");
    if (modify) {
        QVariantList binds = values;
        binds << m.rowId;
        db.exec(QStringLiteral("UPDATE 会员 SET %1=? WHERE rowid=?").arg(cols.split(u',').join(QStringLiteral("=?,"))),
                binds);
    } else {
        db.exec(QStringLiteral("INSERT INTO 会员 (%1) VALUES (?,?,?,?,?,?,?,?,?,?,?)").arg(cols), values);
        m.rowId = db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    }
    tx.commit();
    prompt.message(modify ? QStringLiteral("修改成功。") : QStringLiteral("新增成功。"));
    if (line) {
        m.points = pointsText(points);
        m.birthday = birthday;
        for (QString* s : {&m.qq, &m.address, &m.remark})
            if (s->isEmpty())
                *s = kNone;
        *line = m.toRow();
    }
    return Field::None;
}

bool remove(Database& db, Prompt& prompt, const ListRow& line)
{
    if (!prompt.askYesNo(QStringLiteral("确认删除[%1]吗?").arg(line.value(ColCard))))
        return false;
    db.exec(QStringLiteral("DELETE FROM 会员 WHERE rowid=?"), {line.value(ColRowId).toLongLong()});
    return true;
}

} // namespace merxa::members
