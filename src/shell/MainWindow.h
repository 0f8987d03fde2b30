#pragma once
// frmMain: the menu bar, the toolbar Toolbar1 and the stack of work panels
// Panel1_N; the function keys of the two tills, the one-second timer with
// the daily mail, skins, lock screen and the exit window.
#include "shell/MailTimer.h"

#include <QHash>
#include <QMainWindow>
#include <QMap>
#include <QStringList>
#include <functional>
#include <memory>

class QDialog;
class QPushButton;
class QStackedWidget;
class QTimer;
class QUrl;

namespace merxa {

class Clock;
class Database;
class FileChooser;
class Panel;
class Prompt;
class Session;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // prompt: where messages go; files: the file dialogs (数据恢复); clock:
    // the time the mail timer and the backups go by. The caller keeps them.
    MainWindow(Database& db, Session& session, Prompt& prompt, FileChooser& files, const Clock& clock,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // --- Hooks through which the subsystems are wired in ---
    // The work panel Panel1_<number>, its content built (see
    // setPanelBuilder); null for a number that is not used.
    Panel* panel(int number) const;
    // Builds the content of Panel1_<number> the first time the panel is
    // needed: opened, brought to the front or asked for by panel(). A panel
    // a user never opens (a cashier's reports, histories, statistics) then
    // costs neither memory nor start-up time. The builder may set the
    // panel's loader.
    void setPanelBuilder(int number, std::function<void(Panel*)> builder);
    // True when the panel's content exists (built, or never left to a builder).
    bool isPanelBuilt(int number) const { return !m_builders.contains(number); }
    // Run by the panel's menu entry and toolbar button before the panel
    // comes to the front.
    void setPanelLoader(int number, std::function<void()> loader);
    // Replaces the default action of a menu entry (and of its toolbar button).
    void setMenuAction(const QString& objectName, std::function<void()> action);
    // Sends the day's sales e-mail; called by the timer at the send time.
    std::function<bool()> sendDailyMail;
    // Further loading when the window first loads and after the database was
    // initialised or restored (lists, trees, drop-downs, the till).
    std::function<void()> onLoad;
    // Shows the lock screen (set by the login window).
    std::function<void()> onLock;
    // Ends the program (default: quit the application).
    std::function<void()> quitProgram;
    // Shows a modal window and returns its result (default: exec()); a test
    // answers the window here instead of waiting for it to open.
    std::function<int(QDialog&)> runDialog;
    // The program that opens the manual and the web addresses; the address
    // is added as its last argument. An exit status other than 0 is a failure.
    QStringList urlOpener{QStringLiteral("xdg-open")};

    Prompt& prompt() const { return m_prompt; }
    FileChooser& fileChooser() const { return m_files; }
    const Clock& clock() const { return m_clock; }

    // --- Navigation ---
    QAction* menuAction(const QString& objectName) const;
    QPushButton* tillButton(int panel, int index) const;
    Panel* currentPanel() const;
    void bringToFront(int number);
    // What a menu entry or its toolbar button does.
    void runEntry(const QString& objectName);

    // The first load after the first successful login; then the landing.
    void load();
    // The panel a user starts on after the login: the goods list or the
    // till, the one he may open (both: the setting 登录后打开 decides); 0
    // when he may open neither (an empty window under the toolbar).
    int landingPanel() const;
    // Brings the landing panel to the front (the till opened for a sale).
    void showLanding();
    // After a lock-screen login: the landing panel, unless the panel in front
    // is one the user may use.
    void landAfterRelogin();
    // The menu bar's first menu opened (F10, Alt alone).
    void openMenuBar();
    bool isLoaded() const { return m_loaded; }
    // Reads the rights of the login name and applies them: menu entries,
    // toolbar buttons, function keys and the entries themselves.
    void UserQuanXian();
    // The exit window; true when the user chose to leave (the program then ends).
    bool requestExit();
    // Rereads what the screens show (after initialise and restore).
    void reloadScreens();

    const MailTimerRule& mailRule() const { return m_mail; }
    int timerInterval() const;

public Q_SLOTS:
    // The settings window calls this when it saves.
    void setAutoMail(const QString& flag, const QString& sendTime);
    void onTimer();

Q_SIGNALS:
    // The opener of the manual or a web address has ended.
    void urlOpenerFinished(bool ok);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildPanels();
    void buildTill(int number);
    void applyRights();
    void defaultAction(const QString& objectName);
    void notYet();
    // The landing panel back in front (after a resize, or when the panel in
    // front was taken away by the rights).
    void showHome();
    void openAddress(const QString& settingColumn);
    void openUrl(const QUrl& url, const QString& failure);
    void openHelp();
    void startCalculator();
    void initialiseDatabase();
    void backupDatabase();
    void restoreDatabase();

    Database& m_db;
    Session& m_session;
    Prompt& m_prompt;
    FileChooser& m_files;
    const Clock& m_clock;
    QStackedWidget* m_stack = nullptr;
    QMap<int, Panel*> m_panels;
    QHash<QString, QAction*> m_actions;
    QList<QPair<QAction*, QString>> m_toolButtons; // button, the menu entry it runs
    QHash<QString, std::function<void()>> m_custom;
    QHash<int, std::function<void()>> m_loaders;
    mutable QHash<int, std::function<void(Panel*)>> m_builders; // panels not built yet
    QHash<QString, QPushButton*> m_tillButtons;
    QTimer* m_timer;
    MailTimerRule m_mail;
    bool m_loaded = false;
    int m_home = 1;             // the landing panel; 0: the empty one
    QWidget* m_empty = nullptr; // the empty panel
    bool m_altAlone = false;    // Alt is down and no other key came since
    bool m_exiting = false;
};

} // namespace merxa
