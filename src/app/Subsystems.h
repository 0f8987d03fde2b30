#pragma once
// Hangs the subsystems' panels, windows and the daily mail on the main window.

#include "docscreens/DocumentScreenBase.h"

#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace merxa {

class Database;
class MainWindow;
class Session;

void wireSubsystems(MainWindow& main, Database& db, Session& session);
// The function-key buttons of a till panel (5, 34) from the main window's
// key table: what the till screen is handed.
QList<ScreenButton> tillKeys(int panel);
// The nine reports by document kind, each in the report panel of its kind.
void wireReports(MainWindow& main, Database& db, Session& session);

// Loads the stored document of a number onto a till; false when it is gone.
using TillLoad = std::function<bool(const QString& number)>;
// The two tills as the history panels reach them.
struct Tills {
    TillLoad retail;   // Panels::Till
    TillLoad delivery; // Panels::DeliveryTill
};
// The document history panels, each in the history panel of its kind.
void wireHistories(MainWindow& main, Database& db, Session& session, const Tills& tills);

// The modal stock document screen of a kind (采购入库, 入库退货, 批发销售,
// 批发退货, 报废, 盘点), for the history browsers' 添加 (number empty: a new
// document) and 修改 (the stored document of that number). True when
// something was saved, held or deleted, so the browser reads its list again.
bool openStockDocument(MainWindow& main, Database& db, Session& session, const QString& kindName,
                       const QString& number);

// Finance: the receivables and payables panels (35, 36).
void wireFinance(MainWindow& main, Database& db, Session& session);
// The payment ("付款") or receipt ("收款") form frmFuKuan / frmShouKuan,
// modal: a new settlement when number is empty, else the stored one for
// 修改. True when a settlement was saved. Removing a stored one is
// DebtSettlement::remove (finance/Settlements.h).
bool openSettlement(MainWindow& main, Database& db, Session& session, const QString& kindName,
                    const QString& number);
// The delivery till (Panels::DeliveryTill) and its delivery note; after a
// completed deal it runs stockChanged. Returns how a document is loaded onto it.
TillLoad wireDelivery(MainWindow& main, Database& db, Session& session, std::function<void()> stockChanged);
class RetailScreen;
// The customer display fed by the retail till (app/WireDisplay.cpp);
// returns what opens its settings window over the given parent.
std::function<void(QWidget*)> wireCustomerDisplay(MainWindow& main, Database& db, RetailScreen* till);
// The statistics panels (app/WireStatistics.cpp).
void wireStatistics(MainWindow& main, Database& db, Session& session);

} // namespace merxa
