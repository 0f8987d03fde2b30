#pragma once
// Hangs the subsystems' panels, windows and the daily mail on the main window.

#include <QString>

namespace merxa {

class Database;
class MainWindow;
class Session;

void wireSubsystems(MainWindow& main, Database& db, Session& session);
// The nine reports by document kind (panels 13-16, 27, 30, 39-41).
void wireReports(MainWindow& main, Database& db, Session& session);

// Finance: the receivables and payables panels (35, 36).
void wireFinance(MainWindow& main, Database& db, Session& session);
// The payment ("付款") or receipt ("收款") form frmFuKuan / frmShouKuan,
// modal: a new settlement when number is empty, else the stored one for
// 修改. True when a settlement was saved. Removing a stored one is
// DebtSettlement::remove (finance/Settlements.h).
bool openSettlement(MainWindow& main, Database& db, Session& session, const QString& kindName,
                    const QString& number);

} // namespace merxa
