/*
 * Defines the member record kind (table fields, list columns, query fields) once, converts a
 * Member to and from a list line, and holds the rules for saving one. save trims the typed fields,
 * checks them in a fixed order and normalises the birthday. Inside one transaction it then refuses
 * a duplicate card, updates the row by rowid or inserts a new one, and commits. Finally it fills
 * the caller's list line with the values as the list shows them. The list line's last column
 * carries the rowid, and that is how fromRow and save tell a change from an addition.
 */
#include "members/Members.h"

#include "members/MemberTypes.h"
#include "core/Prompt.h"
#include "store/Database.h"
#include "store/Format.h"

#include <cmath>

namespace merxa::members {

namespace {

// Shown in place of an empty 会员QQ, 联系地址 or 备注. It is stored that way for a new member and put into
// the list line after any save.
const QString kNone = QStringLiteral("无");
// Points beyond this are a typing slip, not a balance.
constexpr double kMaxPoints = 999999999.0;

// Points as the list reads them back: a whole number without decimals.
QString pointsText(double value)
{
    // For example, 120.0 gives "120" and 12.5 gives "12.5"; 15 significant digits keep binary
    // tails out of the text.
    if (value == std::floor(value))
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

bool cardTaken(const Database& db, const QString& card, qint64 rowId)
{
    // Excluding the member's own rowid lets a changed member keep its card; any other row holding
    // the card returns a valid value and so counts as taken.
    return db.scalar(QStringLiteral("SELECT 1 FROM 会员 WHERE 会员卡号=? AND rowid<>? LIMIT 1"), {card, rowId})
        .isValid();
}

RecordKind buildKind()
{
    auto u = [](const char* s) { return QString::fromUtf8(s); };
    RecordKind k;
    k.table = u("会员");
    k.title = u("会员信息");
    k.fields = {requiredField(u("会员卡号"), u("会员卡号")), optionalField(u("会员类型"), u("会员类型")),
                requiredField(u("会员名称"), u("姓名")),     requiredField(u("积分"), u("积分")),
                optionalField(u("发卡日期"), u("发卡日期")), requiredField(u("会员生日"), u("会员生日")),
                requiredField(u("联系电话"), u("联系电话")), optionalField(u("会员QQ"), u("会员QQ")),
                optionalField(u("联系地址"), u("联系地址")), optionalField(u("备注"), u("备注"))};
    struct Col {
        const char* heading;
        int width;
    } cols[] = {{"会员卡号", 110}, {"会员类型", 90},  {"会员姓名", 90},  {"积分", 70},      {"发卡日期", 90},
                {"会员生日", 90},  {"联系电话", 110}, {"会员QQ", 100},   {"联系地址", 180}, {"备注", 140}};
    // The loop covers the ten visible columns only and pairs cols[i] with fields[i], so both
    // arrays must stay in Column order; the hidden ColRowId column is not built here.
    for (int i = 0; i < ColRowId; ++i) {
        ListColumn c;
        c.heading = u(cols[i].heading);
        c.field = k.fields.at(i).column;
        c.width = cols[i].width;
        if (i == ColPoints)
            c.align = Qt::AlignRight;
        if (i == ColIssued)
            c.tag = QStringLiteral("date");
        k.columns << c;
    }
    k.queryFields = u("会员卡号,会员类型,会员名称,联系电话,会员生日,会员QQ").split(u',');
    k.codeTaken = u("该会员卡号已存在。");
    return k;
}

} // namespace

const RecordKind& kind()
{
    // Built on the first call and shared after that.
    static const RecordKind k = buildKind();
    return k;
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
    // A missing or unreadable issue date falls back to today, so the form always starts with a
    // valid date.
    m.issued = d.isValid() ? d : QDate::currentDate();
    m.birthday = row.value(ColBirthday);
    m.phone = row.value(ColPhone);
    m.qq = row.value(ColQQ);
    m.address = row.value(ColAddress);
    m.remark = row.value(ColRemark);
    // An empty rowid column reads as 0, which save treats as a new member.
    m.rowId = row.value(ColRowId).toLongLong();
    return m;
}

QString normalBirthday(const QString& typed)
{
    const QString t = typed.trimmed();
    // Full dates are tried first and must be 1900 or later; for example, "1990/3/15" matches
    // "yyyy/M/d" and is stored as a full date.
    for (const char* f : {"yyyy-M-d", "yyyy/M/d", "yyyy.M.d", "yyyyMMdd", "yyyy年M月d日"}) {
        const QDate d = QDate::fromString(t, QString::fromUtf8(f));
        if (d.isValid() && d.year() >= 1900)
            return fmtDate(d);
    }
    // A month and day alone, checked in a leap year so 02-29 passes.
    for (const char* f : {"M-d", "M/d", "M.d", "M月d日", "MMdd"}) {
        // Prefixing "2000-" lets a month and day parse as a date. For example, "2/29" becomes
        // "2000-2/29", matches "yyyy-M/d" and returns "02-29", which a non-leap year would refuse.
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
    // For example, 5 types preselect index 2, 2 types index 0 and 0 types -1.
    return count >= 3 ? 2 : 0;
}

Field save(Database& db, Prompt& prompt, const Member& member, ListRow* line)
{
    auto refuse = [&prompt](const QString& text, Field f) {
        prompt.message(text);
        return f;
    };
    Member m = member;
    // Empty texts are stored as '' (never NULL).
    for (QString* s : {&m.card, &m.type, &m.name, &m.points, &m.birthday, &m.phone, &m.qq, &m.address, &m.remark})
        *s = s->trimmed().isEmpty() ? QStringLiteral("") : s->trimmed();

    // The checks stop at the first failure and return its field, so the form can focus it.
    if (m.card.isEmpty())
        return refuse(QStringLiteral("请输入会员卡号。"), Field::Card);
    if (m.name.isEmpty())
        return refuse(QStringLiteral("请输入姓名。"), Field::Name);
    // Points are added to by every sale, so they must be a number.
    if (!isNumeric(m.points))
        return refuse(QStringLiteral("请输入积分。"), Field::Points);
    const double points = toNumber(m.points);
    // For example, "-5" passes isNumeric but is refused here.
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
    // The card check and the write share one transaction, so no other save can take the card
    // between them.
    Transaction tx(db);
    if (cardTaken(db, m.card, modify ? m.rowId : 0))
        return refuse(kind().codeTaken, Field::Card);
    // Only a new member gets 无 stored for an empty QQ, address or remark; a change stores them as
    // typed.
    if (!modify) {
        for (QString* s : {&m.qq, &m.address, &m.remark})
            if (s->isEmpty())
                *s = kNone;
    }
    // 折扣 is copied from the chosen type at the time of saving.
    const double discount = memberTypes::discountOf(db, m.type);
    const QVariantList values = {m.card, m.type, discount, m.name, points, fmtDate(m.issued), birthday,
                                 m.phone, m.qq, m.address, m.remark};
    const QString cols = QStringLiteral("会员卡号,会员类型,折扣,会员名称,积分,发卡日期,会员生日,联系电话,\"会员QQ\",联系地址,备注");
    if (modify) {
        QVariantList binds = values;
        binds << m.rowId;
        // Joining the column list with "=?," and adding the final "=?" gives
        // "会员卡号=?,会员类型=?,…,备注=?"; the rowid is bound last for the WHERE.
        db.exec(QStringLiteral("UPDATE 会员 SET %1=? WHERE rowid=?").arg(cols.split(u',').join(QStringLiteral("=?,"))),
                binds);
    } else {
        // The eleven placeholders match the eleven columns and values; the new rowid is kept for
        // the list line.
        m.rowId = db.exec(QStringLiteral("INSERT INTO 会员 (%1) VALUES (?,?,?,?,?,?,?,?,?,?,?)").arg(cols), values)
                      .lastInsertId()
                      .toLongLong();
    }
    tx.commit();
    prompt.message(modify ? QStringLiteral("修改成功。") : QStringLiteral("新增成功。"));
    // The list line shows what was stored: whole points without decimals, the normalised birthday,
    // and 无 for the three empty texts, even after a change that stored them empty.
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

} // namespace merxa::members
