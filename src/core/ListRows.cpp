/*
 * Turns query rows into list lines by each column's source and format tag. RowBuilder resolves
 * field positions once per query and formats every cell. readList() reads a whole table at once.
 * RowPager reads it in rowid pages bounded by the largest rowid that existed when the pager was
 * made. selectFields() produces the field list that both rely on.
 */
#include "core/ListRows.h"

#include "store/Database.h"
#include "store/Format.h"

#include <QDate>
#include <QSqlQuery>

namespace merxa {

RowBuilder::Format RowBuilder::formatOf(const QString& tag)
{
    if (tag == QStringLiteral("money"))
        return Format::Money;
    if (tag == QStringLiteral("quantity"))
        return Format::Quantity;
    if (tag == QStringLiteral("date"))
        return Format::Date;
    if (tag == QStringLiteral("secret"))
        return Format::Secret;
    // An unknown or empty tag falls back to Text.
    return Format::Text;
}

QString RowBuilder::cellText(const QVariant& v, Format format)
{
    switch (format) {
    case Format::Money:
        return fmtMoney(v);
    case Format::Quantity:
        return fmtQuantity(v);
    case Format::Secret:
        // A stored secret (a password hash) is never shown, printed or exported.
        return QStringLiteral("******");
    case Format::Date: {
        if (v.isNull())
            return {};
        if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
            return fmtDate(v.toDate());
        // Only the first ten characters of a stored text are parsed, so a day followed by a time
        // still shows as the day. Text that doesn't parse is shown trimmed, as it stands.
        const QString s = v.toString().trimmed();
        const QDate d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
        return d.isValid() ? fmtDate(d) : s;
    }
    case Format::Text:
        break;
    }
    return v.toString().trimmed();
}

QString cellText(const QVariant& v, const QString& format)
{
    return RowBuilder::cellText(v, RowBuilder::formatOf(format));
}

RowBuilder::RowBuilder(const QVector<ListColumn>& columns, const QSqlRecord& record)
{
    m_index.reserve(columns.size());
    m_format.reserve(columns.size());
    for (const ListColumn& c : columns) {
        // indexOf gives -1 when the query has no field of that name. row() then leaves that cell
        // empty, so every line has exactly one cell per column.
        m_index << record.indexOf(c.source());
        m_format << formatOf(c.tag);
    }
}

ListRow RowBuilder::row(const QSqlQuery& q) const
{
    ListRow r;
    r.reserve(m_index.size());
    for (int i = 0; i < m_index.size(); ++i)
        r << (m_index.at(i) < 0 ? QString() : cellText(q.value(m_index.at(i)), m_format.at(i)));
    return r;
}

RowPager::RowPager(const Database& db, QString select, QString rowid, const QString& table,
                   const QVector<ListColumn>& columns)
    : m_db(db)
    , m_select(std::move(select))
    , m_rowid(std::move(rowid))
    , m_columns(columns)
    , m_max(db.scalar(QStringLiteral("SELECT MAX(rowid) FROM %1").arg(table)).toLongLong())
{
}

bool RowPager::read(QStringList conditions, QVariantList binds, QVector<ListRow>& out, int max)
{
    conditions << m_rowid + QStringLiteral(" > ?") << m_rowid + QStringLiteral(" <= ?");
    // The binds follow the placeholders: first the caller's condition values, then the last rowid
    // read, then the bound fixed at construction, then the LIMIT.
    binds << m_last << m_max << max;
    QSqlQuery q = m_db.exec(m_select + QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "))
                                + QStringLiteral(" ORDER BY %1 LIMIT ?").arg(m_rowid),
                            binds);
    const RowBuilder line(m_columns, q.record());
    int n = 0;
    while (q.next()) {
        // Column 0 must be the rowid, as the constructor's select has it. The next page starts
        // after this value.
        m_last = q.value(0).toLongLong();
        out.append(line.row(q));
        ++n;
    }
    // A full page counts as "more". With exactly max rows left, this returns true, and the next
    // call reads none and returns false.
    return n == max;
}

QString selectFields(const QVector<ListColumn>& columns)
{
    QStringList f;
    for (const ListColumn& c : columns)
        f << (c.expression.isEmpty() ? QStringLiteral("\"%1\"").arg(c.source())
                                     : QStringLiteral("(%1) AS \"%2\"").arg(c.expression, c.source()));
    return f.join(u',');
}

QVector<ListRow> readList(const Database& db, const QString& table, const QVector<ListColumn>& columns,
                          const ListQuery& condition)
{
    QVariantList binds;
    const QString where = condition.where(binds);
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT %1 FROM %2%3 ORDER BY rowid").arg(selectFields(columns), table, where), binds);
    const RowBuilder build(columns, q.record());
    QVector<ListRow> out;
    while (q.next())
        out.append(build.row(q));
    return out;
}

} // namespace merxa
