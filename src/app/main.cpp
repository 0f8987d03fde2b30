#include "app/Subsystems.h"
#include "shell/Application.h"
#include "shell/DatabaseChoiceDialog.h"
#include "shell/FirstAdminDialog.h"
#include "shell/Login.h"
#include "shell/LoginWindow.h"
#include "shell/MainWindow.h"
#include "core/Session.h"
#include "shell/Skins.h"
#include "store/Database.h"
#include "store/ServerCopy.h"
#include "store/ServerSettings.h"
#include "core/Clock.h"
#include "ui/FileDialogChooser.h"
#include "ui/MessageBoxPrompt.h"

#include <QCommandLineParser>
#include <QFontDatabase>
#include <QTextStream>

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

// --copy-to-server: the data folder's pos.mdb into the server its
// server.ini names; the report on the standard output.
int copyToServer(const QString& dir)
{
    QTextStream out(stdout);
    if (!merxa::ServerSettings::exists(dir)) {
        out << QStringLiteral("数据文件夹 %1 里没有服务器的连接设置 %2。\n")
                   .arg(dir, QString::fromLatin1(merxa::ServerSettings::FileName));
        return 1;
    }
    merxa::Database server;
    const auto st = server.open(dir);
    if (st != merxa::Database::OpenStatus::Opened && st != merxa::Database::OpenStatus::Created) {
        out << server.openError() << '\n';
        return 1;
    }
    const merxa::ServerCopy::Result r = merxa::ServerCopy::copy(dir, server);
    for (const QString& line : r.report)
        out << line << '\n';
    out << (r.ok ? QStringLiteral("复制完成。") : QStringLiteral("没有复制。")) << '\n';
    return r.ok ? 0 : 1;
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
    QCommandLineOption copy(QStringLiteral("copy-to-server"),
                            QStringLiteral("把数据文件夹里的 pos.mdb 复制到 server.ini 指定的空数据库，并核对"));
    parser.addOption(copy);
    parser.addHelpOption();
    parser.process(app);
    const QString dir = parser.isSet(dataDir) ? parser.value(dataDir) : QApplication::applicationDirPath();
    if (parser.isSet(copy))
        return copyToServer(dir);

    useCjkFont(app);
    merxa::applyDefaultSkin();

    // The one prompt and file chooser of the program's windows.
    merxa::MessageBoxPrompt prompt;
    merxa::FileDialogChooser files;

    if (merxa::databaseChoiceNeeded(dir)) {
        merxa::DatabaseChoiceDialog choice(dir, prompt);
        if (choice.exec() != QDialog::Accepted)
            return 0;
    }
    merxa::Database db;
    for (;;) {
        const auto status = db.open(dir);
        if (status == merxa::Database::OpenStatus::Opened || status == merxa::Database::OpenStatus::Created)
            break;
        // A server may be back in a moment: the shop can try again.
        if (status == merxa::Database::OpenStatus::CannotOpen && merxa::ServerSettings::exists(dir)
            && prompt.askOkCancel(db.openError() + QStringLiteral("\n\n按“确定”重试，按“取消”退出。"),
                                  QStringLiteral("Merxa")))
            continue;
        if (!merxa::ServerSettings::exists(dir) || status != merxa::Database::OpenStatus::CannotOpen)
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
