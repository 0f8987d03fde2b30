#pragma once
// Hangs the subsystems' panels, windows and the daily mail on the main window.

namespace merxa {

class Database;
class MainWindow;
class Session;

void wireSubsystems(MainWindow& main, Database& db, Session& session);
// The nine reports by document kind (panels 13-16, 27, 30, 39-41).
void wireReports(MainWindow& main, Database& db, Session& session);

} // namespace merxa
