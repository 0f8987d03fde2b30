#pragma once
// 操作日志: who did what and when, for the actions a shop owner asks about
// afterwards (a line deleted at the till, a posted document changed, a
// failed login ...). Rows are only ever added: the database itself refuses
// to change or delete one (a trigger on either engine), and initialising
// the database keeps them.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace merxa {

class Database;

namespace AuditLog {

inline const QString kTable = QStringLiteral("操作日志");

// The actions, as stored in 操作: the audit panel offers them as its choice.
inline const QString kTillLineDeleted = QStringLiteral("删除商品行");
inline const QString kTillCleared = QStringLiteral("清空整单");
inline const QString kHeldDeleted = QStringLiteral("删除挂单");
inline const QString kTillPriceChanged = QStringLiteral("前台改价");
inline const QString kTillDiscountChanged = QStringLiteral("前台改折扣");
inline const QString kDocumentChanged = QStringLiteral("修改单据");
inline const QString kDocumentDeleted = QStringLiteral("删除单据");
inline const QString kSettlementDeleted = QStringLiteral("删除结款单");
inline const QString kStocktake = QStringLiteral("商品盘点");
inline const QString kRightsChanged = QStringLiteral("修改权限");
inline const QString kRestored = QStringLiteral("数据恢复");
inline const QString kInitialised = QStringLiteral("数据库初始化");
inline const QString kLogin = QStringLiteral("登录");
inline const QString kLoginFailed = QStringLiteral("登录失败");
inline const QString kGoodsImported = QStringLiteral("导入商品");
// Every action above, in that order.
const QStringList& actions();

// Adds one row: the day and time of when (not given: now, see TimeSource),
// the user, the action and what it touched. Part of the caller's
// transaction when one is open.
void add(Database& db, const QString& user, const QString& action, const QString& detail,
         const QDateTime& when = {});

// Where "now" comes from while it lives: a generator of past trading days
// (the demo shop) stamps the rows its postings leave with its own day and
// time. Without one, or when it gives no valid time, the computer's clock.
class TimeSource {
public:
    explicit TimeSource(std::function<QDateTime()> now);
    ~TimeSource();
    TimeSource(const TimeSource&) = delete;
    TimeSource& operator=(const TimeSource&) = delete;

private:
    std::function<QDateTime()> m_previous;
};

// The table's index on 日期 and what makes the database refuse to change
// or delete a row: triggers on the file, a trigger function on the server.
// Part of schema version 12.
void create(Database& db);
// The one exception, on the server only: the copy of a shop's file into
// the server replaces the server's copy of every table, the log too, and
// empties them again when the copy fails. Called inside the copy's
// transaction, it lets that transaction delete rows of the log.
void allowCopyToServer(Database& server);

} // namespace AuditLog
} // namespace merxa
