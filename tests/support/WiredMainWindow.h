#pragma once
// The main window as the program wires it, loaded, with a user logged in
// (老板 unless named: the first administrator the caller made) and every
// file dialog answered with no file. The caller keeps the shop and the
// prompt; `main` is the window.
#include "app/Subsystems.h"
#include "core/Clock.h"
#include "core/Session.h"
#include "shell/MainWindow.h"
#include "support/ScriptedPrompt.h"

namespace merxa::test {

struct WiredMainWindow {
    Session session;
    ScriptedFileChooser files;
    MainWindow main;

    WiredMainWindow(Database& db, Prompt& prompt, const Clock& clock = Clock::system(),
                    const QString& user = QStringLiteral("老板"))
        : session(loggedIn(user))
        , main(db, session, prompt, files, clock)
    {
        wireSubsystems(main, db, session);
        main.load();
    }

private:
    static Session loggedIn(const QString& user)
    {
        Session s;
        s.loginName = s.currentUser = user;
        return s;
    }
};

} // namespace merxa::test
