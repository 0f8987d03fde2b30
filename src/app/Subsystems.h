#pragma once
// Hangs the subsystems' panels, windows and the daily mail on the main window.

namespace merxa {

class Database;
class MainWindow;
class Session;

void wireSubsystems(MainWindow& main, Database& db, Session& session);
// The statistics panels 11, 42 and 43 (app/WireStatistics.cpp).
void wireStatistics(MainWindow& main, Database& db, Session& session);

} // namespace merxa
