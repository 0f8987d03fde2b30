/*
 * Builds a list's search condition from a chooser field, the typed text and an optional date
 * range. It turns that condition into SQL fragments, appending each bound value in the same order
 * as its placeholder.
 */
#include "core/ListQuery.h"

#include "store/Format.h"

namespace merxa {

ListQuery ListQuery::make(const QStringList& allowed, const QString& field, const QString& text)
{
    ListQuery q;
    // A field outside allowed leaves both field and text empty, so the query adds no text
    // condition and isActive() stays false.
    if (allowed.contains(field)) {
        q.field = field;
        q.text = text.trimmed();
    }
    return q;
}

ListQuery& ListQuery::between(const QString& dateColumn, const QDate& first, const QDate& last)
{
    dateField = dateColumn;
    from = first;
    to = last;
    return *this;
}

QStringList ListQuery::conditions(QVariantList& binds, const QString& column) const
{
    QStringList out;
    if (!field.isEmpty()) {
        out << QStringLiteral("lower(%1) LIKE lower(?)").arg(column.arg(field));
        // The text is wrapped in %, so it matches anywhere in the value. An empty text binds "%%",
        // which matches every non-NULL value.
        binds << QStringLiteral("%") + text + QStringLiteral("%");
    }
    if (!dateField.isEmpty() && from.isValid()) {
        out << QStringLiteral("%1 >= ?").arg(column.arg(dateField));
        binds << fmtDate(from);
    }
    if (!dateField.isEmpty() && to.isValid()) {
        // Dates may carry a time after the day: anything on the last day counts.
        out << QStringLiteral("%1 < ?").arg(column.arg(dateField));
        // The bound value is the day after the last day, so the range stays inclusive without
        // needing a <= comparison.
        binds << fmtDate(to.addDays(1));
    }
    return out;
}

QString ListQuery::where(QVariantList& binds) const
{
    const QStringList c = conditions(binds);
    return c.isEmpty() ? QString() : QStringLiteral(" WHERE ") + c.join(QStringLiteral(" AND "));
}

} // namespace merxa
