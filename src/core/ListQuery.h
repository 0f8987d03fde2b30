#pragma once
// A list's stored search condition: the field chosen in the list's chooser,
// the text typed beside it and, for lists of dated records, a date range.
// The field always comes from the list's fixed choices and the date column
// from the list's own description; the text and the dates are bound values,
// never spliced into the statement.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace merxa {

struct ListQuery {
    QString field;     // a column name from the list's chooser; empty: no text condition
    QString text;      // trimmed search text
    QString dateField; // the list's date column; empty: no date range
    QDate from, to;    // inclusive; an invalid date leaves that end open

    bool isActive() const { return !field.isEmpty() || !dateField.isEmpty(); }

    // The condition for a chosen field (checked against the allowed list)
    // and the typed text. An unknown field gives no text condition.
    static ListQuery make(const QStringList& allowed, const QString& field, const QString& text);
    // The same condition limited to the dates from..to of dateColumn (a
    // column name of the caller's own, stored as 'yyyy-MM-dd').
    ListQuery& between(const QString& dateColumn, const QDate& from, const QDate& to);

    // The conditions ("field" LIKE ?, date >= ?, date <= ?) with their bound
    // values appended, for callers that add conditions of their own.
    // column: how a column is named in them, %1 standing for its name
    // (k."%1" for a table called k).
    QStringList conditions(QVariantList& binds, const QString& column = QStringLiteral("\"%1\"")) const;
    // " WHERE ..." of all conditions (or nothing), bound values appended.
    QString where(QVariantList& binds) const;
};

} // namespace merxa
