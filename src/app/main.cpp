/*
 * Starts the program. It answers --help and --version before any window system exists, and with
 * --copy-to-server it copies the data folder's database and exits. Otherwise it runs in a fixed
 * order: skin, database choice, opening the database with an upgrade notice, a first administrator
 * when one is needed, then the main window, its subsystems and the login window, and finally the
 * event loop.
 */
#include "app/Subsystems.h"
#include "core/Installation.h"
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
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTextStream>
#include <cstdio>

namespace {

// Printed unchanged for -h or --help, each part in Chinese and then English.
const char* const kHelp =
    "用法：merxa [--data-dir 文件夹] [--copy-to-server]\n"
    "Usage: merxa [--data-dir DIR] [--copy-to-server]\n"
    "\n"
    "Merxa：商店与超市的前台收银和后台管理系统。\n"
    "Merxa: till and back office for shops and supermarkets.\n"
    "\n"
    "  --data-dir 文件夹  数据文件夹，店里的数据（pos.mdb）保存在这里。\n"
    "                     默认：安装后是 ~/.local/share/Merxa；\n"
    "                     从构建目录运行时是程序所在的文件夹。\n"
    "  --data-dir DIR     the data folder, where the shop's data (pos.mdb) is kept.\n"
    "                     Default: ~/.local/share/Merxa when installed;\n"
    "                     the program's own folder when run from the build tree.\n"
    "  --copy-to-server   把数据文件夹里的 pos.mdb 复制到 server.ini 指定的空数据库，并核对。\n"
    "  --copy-to-server   copy the data folder's pos.mdb into the empty server database\n"
    "                     that server.ini names, and check the copy.\n"
    "  -h, --help         显示本说明后退出 / show this help and exit\n"
    "  -v, --version      显示版本后退出 / show the version and exit\n";

// --copy-to-server: the data folder's pos.mdb into the server its
// server.ini names; the report on the standard output.
int copyToServer(const QString& dir)
{
    // Returns 0 only when the copy reports success; a missing server.ini or a failed open returns
    // 1 before anything is copied.
    QTextStream out(stdout);
    if (!merxa::ServerSettings::exists(dir)) {
        out << QStringLiteral("数据文件夹 %1 里没有服务器的连接设置 %2。\n")
                   .arg(dir, QString::fromLatin1(merxa::ServerSettings::FileName));
        return 1;
    }
    merxa::Database server;
    const auto st = server.open(dir);
    // Both Opened and Created count as a usable database; any other status prints the open error.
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
    // --help and --version are answered before any window system is
    // needed, so they also work without a display.
    QStringList args;
    // Read by hand because no QCoreApplication exists yet to supply the arguments.
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QString());
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, QString());
    const QCommandLineOption copy(QStringLiteral("copy-to-server"));
    parser.addOptions({dataDir, help, version, copy});
    // -stylesheet and the window system's other options are words, not
    // letters: they do not ask for help.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // parse() reports errors without exiting, so an option still unknown here does not end the
    // program.
    parser.parse(args); // the window system's own options are not known yet
    if (parser.isSet(help)) {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("Merxa %s\n", qPrintable(merxa::installation::version()));
        return 0;
    }

    merxa::Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Merxa"));
    QApplication::setApplicationVersion(merxa::installation::version());
    QGuiApplication::setDesktopFileName(QStringLiteral("org.merxa.Merxa"));
    // Closing the last window does not end the event loop; exec() returns only when the
    // application is told to quit.
    app.setQuitOnLastWindowClosed(false);
    // The application has now taken out the window system's options, so process() checks the rest
    // and ends the program on any option it does not know.
    parser.process(app);
    const QString dir = parser.isSet(dataDir) ? parser.value(dataDir) : merxa::installation::defaultDataDir();
    if (parser.isSet(copy))
        return copyToServer(dir);

    merxa::useCjkFont(app);
    if (!merxa::applyDefaultSkin())
        std::fprintf(stderr, "merxa：无法读取皮肤文件夹 %s\n", qPrintable(merxa::skinFolder()));

    // The one prompt and file chooser of the program's windows.
    merxa::MessageBoxPrompt prompt;
    merxa::FileDialogChooser files;

    // Rejecting the database choice ends the program with status 0 before anything is opened.
    if (merxa::databaseChoiceNeeded(dir)) {
        merxa::DatabaseChoiceDialog choice(dir, prompt);
        if (choice.exec() != QDialog::Accepted)
            return 0;
    }
    merxa::Database db;
    // An upgrade of a big shop's tables takes a while: say so meanwhile.
    QLabel upgrading(QStringLiteral("正在升级数据库，数据多时需要几分钟。\n请稍候，不要关闭程序或电脑。"));
    upgrading.setWindowTitle(QStringLiteral("Merxa"));
    upgrading.setAlignment(Qt::AlignCenter);
    upgrading.setMargin(32);
    // The label is centred on the primary screen, and a few rounds of event processing let it
    // appear before the upgrade holds up the event loop.
    db.setUpgradeNotice([&upgrading, &app] {
        upgrading.adjustSize();
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            upgrading.move(screen->availableGeometry().center() - upgrading.rect().center());
        upgrading.show();
        for (int i = 0; i < 5; ++i)
            app.processEvents();
    });
    // Example: a failure with CannotOpen while server.ini exists asks to retry. OK opens again;
    // Cancel ends with status 1 without showing the error a second time, because the question
    // already showed it. Any other failure, or any failure without server.ini, shows the error
    // once and ends with status 1.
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

    upgrading.close();
    // Clearing the notice drops the lambda, which holds references to this label and to the
    // application.
    db.setUpgradeNotice({});

    merxa::Session session;
    bool ready = false;
    // ready turns true only when the lambda runs to its end, so rejecting the first-administrator
    // dialog ends the program with status 0.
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

    // The session, main window and subsystems are all set up before the login window, which
    // receives them. app.exec() then runs until a quit.
    merxa::MainWindow main(db, session, prompt, files, merxa::Clock::system());
    merxa::wireSubsystems(main, db, session);
    merxa::LoginWindow login(db, session, main, prompt);
    login.show();
    return app.exec();
}
