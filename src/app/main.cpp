#include "app/Subsystems.h"
#include "shell/Application.h"
#include "shell/FirstAdminDialog.h"
#include "shell/Login.h"
#include "shell/LoginWindow.h"
#include "shell/MainWindow.h"
#include "core/Session.h"
#include "shell/Skins.h"
#include "store/Database.h"
#include "core/Clock.h"
#include "ui/FileDialogChooser.h"
#include "ui/MessageBoxPrompt.h"

#include <QCommandLineParser>
#include <QFontDatabase>

namespace {

// The Chinese texts read best in Noto CJK when it is installed.
void useCjkFont(QApplication& app)
{
    const QStringList families = QFontDatabase::families();
    for (const char* name : {"Noto Sans CJK SC", "Noto Sans SC", "Noto Sans CJK"})
        if (families.contains(QString::fromLatin1(name))) {
            QFont f = app.font();
            f.setFamily(QString::fromLatin1(name));
            app.setFont(f);
            return;
        }
}

} // namespace

int main(int argc, char* argv[])
{
    merxa::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Merxa"));
    QApplication::setApplicationVersion(QStringLiteral("2.0"));
    app.setQuitOnLastWindowClosed(false);

    QCommandLineParser parser;
    QCommandLineOption dataDir(QStringLiteral("data-dir"), QStringLiteral("数据文件夹（默认是程序所在的文件夹）"),
                               QStringLiteral("DIR"));
    parser.addOption(dataDir);
    parser.addHelpOption();
    parser.process(app);
    const QString dir = parser.isSet(dataDir) ? parser.value(dataDir) : QApplication::applicationDirPath();

    useCjkFont(app);
    merxa::applyDefaultSkin();

    // The one prompt and file chooser of the program's windows.
    merxa::MessageBoxPrompt prompt;
    merxa::FileDialogChooser files;

    merxa::Database db;
    const auto status = db.open(dir);
    if (status != merxa::Database::OpenStatus::Opened && status != merxa::Database::OpenStatus::Created) {
        prompt.message(db.openError(), QStringLiteral("Merxa"), merxa::Prompt::Icon::Critical);
        return 1;
    }

    merxa::Session session;
    bool ready = false;
    merxa::guarded(nullptr, [&] {
        if (merxa::FirstAdmin::needed(db)) {
            merxa::FirstAdminDialog first(db, prompt);
            if (first.exec() != QDialog::Accepted)
                return;
        }
        ready = true;
    });
    if (!ready)
        return 0;

    merxa::MainWindow main(db, session, prompt, files, merxa::Clock::system());
    merxa::wireSubsystems(main, db, session);
    merxa::LoginWindow login(db, session, main, prompt);
    login.show();
    return app.exec();
}
