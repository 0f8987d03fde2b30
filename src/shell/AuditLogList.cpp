/*
 * Lists the audit log. rows turns a Filter into WHERE conditions with their bound values once; the
 * returned fetcher shares one RowPager and passes those same conditions to every read, so later
 * pages keep the filter. users supplies the distinct user names that appear in the log.
 */
#include "shell/AuditLogList.h"

#include "core/ListRows.h"
#include "store/AuditLog.h"
#include "store/Database.h"

#include <memory>

namespace merxa::auditlog {

QVector<ListColumn> columns()
{
    const Qt::Alignment left = Qt::AlignLeft;
    return {{QStringLiteral("日期"), 90, left, QStringLiteral("date")},
            {QStringLiteral("时间"), 70, left},
            {QStringLiteral("用户"), 90, left},
            {QStringLiteral("操作"), 100, left},
            {QStringLiteral("内容"), 520, left}};
}

ListModel::Fetcher rows(const Database& db, const Filter& f)
{
    const QVector<ListColumn> cols = columns();
    auto pager = std::make_shared<RowPager>(
        db, QStringLiteral("SELECT t.rowid, %1 FROM \"%2\" t").arg(selectFields(cols), AuditLog::kTable),
        QStringLiteral("t.rowid"), AuditLog::kTable, cols);
    QStringList conditions;
    QVariantList binds;
    // Each condition is added together with its bound value, so the conditions and binds stay in
    // step for the ? placeholders.
    auto add = [&](const char* condition, const QVariant& value) {
        conditions << QString::fromUtf8(condition);
        binds << value;
    };
    // An invalid date adds no bound. Both bounds are inclusive and compared as yyyy-MM-dd text.
    if (f.from.isValid())
        add("t.日期 >= ?", f.from.toString(QStringLiteral("yyyy-MM-dd")));
    if (f.to.isValid())
        add("t.日期 <= ?", f.to.toString(QStringLiteral("yyyy-MM-dd")));
    if (!f.user.isEmpty())
        add("t.用户 = ?", f.user);
    if (!f.action.isEmpty())
        add("t.操作 = ?", f.action);
    // Text that is only spaces adds no condition. lower() on both sides makes the match
    // case-insensitive.
    if (!f.text.trimmed().isEmpty())
        add("lower(t.内容) LIKE lower(?)", QStringLiteral("%") + f.text.trimmed() + QStringLiteral("%"));
    return [pager, conditions, binds](QVector<ListRow>& out, int max) { return pager->read(conditions, binds, out, max); };
}

QStringList users(const Database& db)
{
    QStringList out;
    // Null and empty user names are left out; the result is sorted by name.
    for (const QVariantMap& r : db.rows(QStringLiteral("SELECT DISTINCT 用户 FROM \"%1\" WHERE 用户 IS NOT NULL AND 用户 <> '' "
                                                       "ORDER BY 用户")
                                            .arg(AuditLog::kTable)))
        out << r.value(QStringLiteral("用户")).toString();
    return out;
}

} // namespace merxa::auditlog
