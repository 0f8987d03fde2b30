#pragma once
// The program as main() builds it, over a benchmark's shop: its application
// object's font and skin, the main window wired with every subsystem and
// the login window, with a prompt and modal windows that answer by
// themselves. The benchmarks log in as 老板 / boss, an administrator made
// on the first run. Needs merxa_widgets and a merxa::Application.
#include "app/Subsystems.h"
#include "core/Clock.h"
#include "core/Session.h"
#include "frontdesk/FixedPrompt.h"
#include "shell/Application.h"
#include "shell/Login.h"
#include "shell/LoginWindow.h"
#include "shell/MainWindow.h"
#include "shell/Navigation.h"
#include "shell/Skins.h"
#include "store/Database.h"
#include "ui/FileDialogChooser.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <memory>

namespace merxa::bench {

inline QString benchAdmin()
{
    return QStringLiteral("老板");
}
inline QString benchPassword()
{
    return QStringLiteral("boss");
}

// Windows are drawn offscreen unless QT_QPA_PLATFORM names a platform
// (xcb under Xvfb); call before the application object is made. The
// offscreen platform's complaints about window hints it ignores are not
// shown between the figures.
inline void offscreenByDefault()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (!text.startsWith(QLatin1String("This plugin does not support")))
                previous(type, context, text);
        });
}

// Adds the benchmarks' administrator to a shop without users; false when
// that fails.
inline bool ensureAdmin(Database& db)
{
    FixedPrompt prompt;
    return !FirstAdmin::needed(db) || FirstAdmin::create(db, prompt, benchAdmin(), benchPassword(), benchPassword());
}

// The start-up look of the program: the CJK font and the first skin, read
// from the source tree (a benchmark does not live beside the skins).
inline void applyProgramLook(QApplication& app)
{
    useCjkFont(app);
    const QDir skins(QStringLiteral(MERXA_SKIN_DIR));
    auto read = [&skins](const QString& name) {
        QFile f(skins.filePath(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    app.setStyleSheet(skinStyleSheet(read(QStringLiteral("template.qss")), read(Navigation::skins().first().file)));
}

struct WiredProgram {
    FixedPrompt prompt;
    FileDialogChooser files;
    Session session;
    std::unique_ptr<MainWindow> main;
    std::unique_ptr<LoginWindow> login;

    // Builds the main window and shows the login window, as main() does.
    explicit WiredProgram(Database& db)
    {
        main = std::make_unique<MainWindow>(db, session, prompt, files, Clock::system());
        main->runDialog = [](QDialog&) { return int(QDialog::Rejected); };
        wireSubsystems(*main, db, session);
        login = std::make_unique<LoginWindow>(db, session, *main, prompt);
        login->quitProgram = [] {};
        login->show();
        settle();
    }
    // The administrator's name and password typed, 确定 pressed; true when
    // the main window shows.
    bool logIn()
    {
        login->findChild<QComboBox*>(QStringLiteral("Combo1"))->setCurrentText(benchAdmin());
        login->findChild<QLineEdit*>(QStringLiteral("txtPassword"))->setText(benchPassword());
        login->accept();
        settle();
        return main->isVisible();
    }
    // Lets the windows lay out and paint what they were given.
    static void settle()
    {
        QApplication::processEvents();
        QApplication::processEvents();
    }
};

} // namespace merxa::bench
