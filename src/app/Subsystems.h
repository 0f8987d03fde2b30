#pragma once
// Hangs the subsystems' panels, windows and the daily mail on the main window.

namespace merxa {

class Database;
class MainWindow;
class Session;

void wireSubsystems(MainWindow& main, Database& db, Session& session);
// The delivery till (panel 34), its delivery note and its stock refresh.
void wireDelivery(MainWindow& main, Database& db, Session& session);

} // namespace merxa
