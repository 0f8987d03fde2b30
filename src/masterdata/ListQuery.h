#pragma once
// A list panel's stored search condition: the field chosen in the panel's
// chooser and the text typed beside it. The field always comes from the
// panel's fixed list of column names; the text is bound, never spliced in.
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace merxa {

struct ListQuery {
    QString field;  // a column name from the panel's chooser; empty: no condition
    QString text;   // trimmed search text

    bool isActive() const { return !field.isEmpty(); }

    // The condition for a chosen field (checked against the allowed list)
    // and the typed text. An unknown field gives no condition.
    static ListQuery make(const QStringList& allowed, const QString& field, const QString& text)
    {
        ListQuery q;
        if (allowed.contains(field)) {
            q.field = field;
            q.text = text.trimmed();
        }
        return q;
    }

    // " WHERE "field" LIKE ?" (or nothing), with its bound value appended.
    QString where(QVariantList& binds) const
    {
        if (!isActive())
            return {};
        binds << QStringLiteral("%") + text + QStringLiteral("%");
        return QStringLiteral(" WHERE \"%1\" LIKE ?").arg(field);
    }
};

} // namespace merxa
