#pragma once
// frmMain: the menu bar, the toolbar Toolbar1 and the stack of work panels
// Panel1_N; the function keys of the two tills, the one-second timer with
// the daily mail, skins, lock screen and the exit window.
#include "shell/MailTimer.h"

#include <QHash>
#include <QMainWindow>
#include <QMap>
#include <functional>
#include <memory>

class QPushButton;
class QStackedWidget;
class QTimer;

namespace merxa {

class Database;
class Panel;
class Prompt;
class Session;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // prompt: where messages go (tests pass a scripted one); null for
    // message boxes over this window.
    MainWindow(Database& db, Session& session, Prompt* prompt = nullptr, QWidget* parent = nullptr);
    ~MainWindow() override;

    // --- Hooks through which the subsystems are wired in ---
    // Where messages go: the subsystems' screens are handed this prompt.
    Prompt& prompt() const { return *m_prompt; }
    // The work panel Panel1_<number>; null for a number that is not used.
    Panel* panel(int number) const;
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
    // Lets a test answer the file dialog of 数据恢复.
    std::function<QString()> chooseRestoreFile;

    // --- Navigation ---
    QAction* menuAction(const QString& objectName) const;
    QPushButton* tillButton(int panel, int index) const;
    Panel* currentPanel() const;
    void bringToFront(int number);
    // What a menu entry or its toolbar button does.
    void runEntry(const QString& objectName);

    // The first load after the first successful login.
    void load();
    bool isLoaded() const { return m_loaded; }
    // Enables the menu entries by the rights of the login name.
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

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildPanels();
    void buildTill(Panel* panel);
    void defaultAction(const QString& objectName);
    void notYet();
    void openAddress(const QString& settingColumn);
    void openHelp();
    void startCalculator();
    void initialiseDatabase();
    void backupDatabase();
    void restoreDatabase();

    Database& m_db;
    Session& m_session;
    std::unique_ptr<Prompt> m_ownPrompt;
    Prompt* m_prompt;
    QStackedWidget* m_stack = nullptr;
    QMap<int, Panel*> m_panels;
    QHash<QString, QAction*> m_actions;
    QHash<QString, std::function<void()>> m_custom;
    QHash<int, std::function<void()>> m_loaders;
    QHash<QString, QPushButton*> m_tillButtons;
    QTimer* m_timer;
    MailTimerRule m_mail;
    bool m_loaded = false;
    bool m_exiting = false;
};

} // namespace merxa
