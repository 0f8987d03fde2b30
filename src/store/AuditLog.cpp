/*
 * Keeps the append-only operation log. add writes one row of date, time, user, action and detail,
 * and create installs an index plus triggers that refuse changes to existing rows. The time comes
 * from the given value, else from a source installed by a live TimeSource, else the clock. On the
 * server, deletes get through only while the setting made by allowCopyToServer is on in the same
 * transaction.
 */
#include "store/AuditLog.h"

#include "store/Database.h"

#include <utility>

namespace merxa::AuditLog {

namespace {
const QString kRefusal = QStringLiteral("操作日志只能添加，不能修改或删除。");

std::function<QDateTime()>& timeSource()
{
    // Empty unless a TimeSource is alive.
    static std::function<QDateTime()> source;
    return source;
}
} // namespace

// Installs now and keeps the previous source, which the destructor puts back. Nested TimeSources
// therefore unwind in reverse order.
TimeSource::TimeSource(std::function<QDateTime()> now)
    : m_previous(std::exchange(timeSource(), std::move(now)))
{
}

TimeSource::~TimeSource()
{
    timeSource() = std::move(m_previous);
}

const QStringList& actions()
{
    static const QStringList a = {kTillLineDeleted, kTillCleared,       kHeldDeleted, kTillPriceChanged,
                                  kTillDiscountChanged, kDocumentChanged, kDocumentDeleted, kSettlementDeleted,
                                  kStocktake,       kRightsChanged,     kRestored,    kInitialised,
                                  kLogin,           kLoginFailed,       kGoodsImported};
    return a;
}

void add(Database& db, const QString& user, const QString& action, const QString& detail, const QDateTime& at)
{
    // An invalid at falls back to the installed source, and then to the current time.
    QDateTime when = at;
    if (!when.isValid() && timeSource())
        when = timeSource()();
    if (!when.isValid())
        when = QDateTime::currentDateTime();
    // Date and time are stored as separate strings. Their fixed formats make string order match
    // time order for the (日期, 时间) index.
    db.insert(kTable, {{QStringLiteral("日期"), when.date().toString(QStringLiteral("yyyy-MM-dd"))},
                       {QStringLiteral("时间"), when.time().toString(QStringLiteral("HH:mm:ss"))},
                       {QStringLiteral("用户"), user},
                       {QStringLiteral("操作"), action},
                       {QStringLiteral("内容"), detail}});
}

void create(Database& db)
{
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS \"ix_%1_日期\" ON \"%1\" (日期, 时间)").arg(kTable));
    if (db.isServer()) {
        // Only the copy of a shop's file into the server empties its copy
        // of the log (see allowCopyToServer()).
        db.exec(QStringLiteral("CREATE OR REPLACE FUNCTION merxa_audit_append_only() RETURNS trigger "
                               "LANGUAGE plpgsql AS $f$ BEGIN "
                               "IF TG_OP = 'DELETE' AND current_setting('merxa.copying_shop', true) = 'on' THEN "
                               "RETURN OLD; END IF; "
                               "RAISE EXCEPTION '%1'; END $f$")
                    .arg(kRefusal));
        db.exec(QStringLiteral("CREATE TRIGGER \"%1_只增\" BEFORE UPDATE OR DELETE ON \"%1\" "
                               "FOR EACH ROW EXECUTE FUNCTION merxa_audit_append_only()")
                    .arg(kTable));
        // Row triggers do not fire on TRUNCATE, so a statement trigger covers it.
        db.exec(QStringLiteral("CREATE TRIGGER \"%1_不清空\" BEFORE TRUNCATE ON \"%1\" "
                               "FOR EACH STATEMENT EXECUTE FUNCTION merxa_audit_append_only()")
                    .arg(kTable));
        return;
    }
    // The non-server database refuses every update and delete, with no copy exception.
    for (const char* event : {"UPDATE", "DELETE"})
        db.exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS \"%1_不%2\" BEFORE %2 ON \"%1\" "
                               "BEGIN SELECT RAISE(ABORT, '%3'); END")
                    .arg(kTable, QString::fromLatin1(event), kRefusal));
}

void allowCopyToServer(Database& server)
{
    if (server.isServer())
        server.exec(QStringLiteral("SET LOCAL merxa.copying_shop = 'on'"));
}

} // namespace merxa::AuditLog
