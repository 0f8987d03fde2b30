#pragma once
// Hangs the subsystems' panels, windows and the daily mail on the main window.

namespace merxa {

class Database;
class MainWindow;
class Session;

void wireSubsystems(MainWindow& main, Database& db, Session& session);
// The document history panels (3, 4, 6, 7, 8, 21-24, 28, 29); after the till.
void wireHistories(MainWindow& main, Database& db, Session& session);

} // namespace merxa
