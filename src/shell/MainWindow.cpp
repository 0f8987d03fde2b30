/*
 * Builds the main window from the Navigation tables: the menu bar, the toolbar, one Panel per
 * panel definition and the button rows of the two tills. Every menu entry and toolbar button goes
 * through runEntry, which checks the user's rights and then runs either a custom action set with
 * setMenuAction or the built-in default. Panel content is built lazily by registered builders the
 * first time panel() is asked for it, and registered loaders refresh it on entry and in
 * reloadScreens. load() must run after the first login: it applies the rights, starts the
 * one-second mail timer, reloads the screens and shows the landing panel.
 */
#include "shell/MainWindow.h"

#include "core/Installation.h"
#include "shell/AboutDialog.h"
#include "shell/Application.h"
#include "shell/ExitDialog.h"
#include "shell/MaintenanceActions.h"
#include "shell/Navigation.h"
#include "shell/PasswordDialog.h"
#include "shell/Rights.h"
#include "core/Session.h"
#include "shell/Skins.h"
#include "store/Database.h"
#include "store/Panels.h"
#include "store/SettingsStore.h"
#include "core/Clock.h"
#include "core/FileChooser.h"
#include "core/Prompt.h"
#include "ui/Panel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QKeyEvent>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace merxa {

MainWindow::MainWindow(Database& db, Session& session, Prompt& prompt, FileChooser& files, const Clock& clock,
                       QWidget* parent)
    : QMainWindow(parent)
    , m_db(db)
    , m_session(session)
    , m_prompt(prompt)
    , m_files(files)
    , m_clock(clock)
    , m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Merxa"));
    // Default hooks; a caller or test may replace either after construction.
    quitProgram = [] { QCoreApplication::quit(); };
    runDialog = [](QDialog& d) { return d.exec(); };
    m_timer->setObjectName(QStringLiteral("Timer1"));
    // The timer is connected here but started only in load(), so no mail can be sent before a
    // login.
    connect(m_timer, &QTimer::timeout, this, &MainWindow::onTimer);

    // The menus and toolbar come before the panels, and buildPanels ends with bringToFront, which
    // needs m_stack to exist.
    buildMenus();
    buildToolbar();
    buildPanels();
    // Without a primary screen a 1280x800 area is assumed. The window is capped at 1280x800: a
    // 1920x1080 screen gives 1280x800, and a 1024x768 screen gives 1024x768.
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, 1280, 800);
    resize(qMin(screen.width(), 1280), qMin(screen.height(), 800));
    // The window sees the function keys before the widget that has the focus.
    qApp->installEventFilter(this);
}

MainWindow::~MainWindow()
{
    // The filter was installed on the whole application, so it is removed before the window is
    // gone.
    qApp->removeEventFilter(this);
}

void MainWindow::buildMenus()
{
    // Top-level menus go on the bar at once; a submenu takes its place in
    // its parent menu where its first entry comes.
    QHash<QString, QMenu*> menus;
    QHash<QString, QString> pending; // submenu -> parent, not placed yet
    // The menu bar's letters: Alt and the letter opens the menu.
    static const QHash<QString, QChar> mnemonics{
        {QStringLiteral("mnuSys"), u'S'}, {QStringLiteral("mnuBase"), u'D'}, {QStringLiteral("mnuSale"), u'X'},
        {QStringLiteral("mnuKC"), u'K'},  {QStringLiteral("mnuFin"), u'C'},  {QStringLiteral("mnuRep"), u'B'},
        {QStringLiteral("mnuJC"), u'J'},  {QStringLiteral("mnuTool"), u'T'}, {QStringLiteral("mnuHelp"), u'H'}};
    for (const MenuDef& m : Navigation::menus()) {
        // A menu named in the table gets its Alt letter appended: a caption "X" with 'S' becomes
        // "X(&S)".
        const QString caption =
            mnemonics.contains(m.objectName) ? QStringLiteral("%1(&%2)").arg(m.caption, mnemonics.value(m.objectName))
                                             : m.caption;
        // Top-level menus are placed on the bar at once. A submenu is created owned by the window
        // and placed only when its first entry is met below.
        QMenu* menu = m.parent.isEmpty() ? menuBar()->addMenu(caption) : new QMenu(caption, this);
        menu->setObjectName(m.objectName);
        // The menu's action carries the same name, so applyRights can find and enable or disable a
        // whole menu through m_actions.
        menu->menuAction()->setObjectName(m.objectName);
        menus.insert(m.objectName, menu);
        m_actions.insert(m.objectName, menu->menuAction());
        if (!m.parent.isEmpty())
            pending.insert(m.objectName, m.parent);
    }
    for (const MenuEntry& e : Navigation::entries()) {
        QMenu* menu = menus.value(e.menu);
        if (pending.contains(e.menu))
            menus.value(pending.take(e.menu))->addMenu(menu);
        if (e.separatorBefore)
            menu->addSeparator();
        QAction* a = menu->addAction(e.caption);
        a->setObjectName(e.objectName);
        m_actions.insert(e.objectName, a);
        const QString name = e.objectName;
        // The entry name is captured by value, because the loop's MenuEntry reference does not
        // outlive the loop.
        connect(a, &QAction::triggered, this, [this, name] { runEntry(name); });
    }
    // The till from any panel; the entry's right decides.
    if (QAction* till = m_actions.value(QStringLiteral("S11"))) {
        till->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
        // WindowShortcut makes Ctrl+T work wherever the focus is in this window.
        till->setShortcutContext(Qt::WindowShortcut);
    }
}

void MainWindow::openMenuBar()
{
    // The first enabled and visible top-level menu is activated. When every menu is disabled or
    // hidden, nothing opens.
    for (QAction* a : menuBar()->actions())
        if (a->isEnabled() && a->isVisible()) {
            menuBar()->setActiveAction(a);
            return;
        }
}

int MainWindow::landingPanel() const
{
    const bool goods = Rights::missingPanelRight(m_session, Panels::Goods).isEmpty();
    const bool till = Rights::mayRun(m_session, QStringLiteral("S11"));
    // When both panels are allowed, the setting decides, and any other value than the exact text
    // compared here gives the goods panel.
    if (goods && till)
        return SettingsStore(m_db).value(QStringLiteral("登录后打开")) == QStringLiteral("前台零售") ? Panels::Till : Panels::Goods;
    // With only one of them allowed, that one is used. With neither, the result is 0, which means
    // the empty widget.
    return goods ? Panels::Goods : till ? Panels::Till : 0;
}

void MainWindow::showLanding()
{
    m_home = landingPanel();
    // The till is opened through its entry S11, not by raising the panel alone, so its rights
    // check, custom action and loader run as for a menu click.
    if (m_home == Panels::Till)
        runEntry(QStringLiteral("S11"));
    else if (m_home == Panels::Goods)
        m_stack->setCurrentWidget(m_panels.value(Panels::Goods));
    else
        m_stack->setCurrentWidget(m_empty);
}

void MainWindow::landAfterRelogin()
{
    // The panel in front stays when the user may use it.
    Panel* p = currentPanel();
    // The full landing runs when the empty widget is in front or the user lacks the front panel's
    // right. Otherwise only m_home is updated, and the panel in front stays.
    if (!p || !Rights::missingPanelRight(m_session, m_panels.key(p)).isEmpty())
        showLanding();
    else
        m_home = landingPanel();
}

void MainWindow::showHome()
{
    if (m_home == 0)
        m_stack->setCurrentWidget(m_empty);
    else if (m_home == Panels::Till && m_stack->currentWidget() == m_panels.value(Panels::Till))
        return;
    else
        bringToFront(m_home);
}

void MainWindow::buildToolbar()
{
    auto* bar = addToolBar(QStringLiteral("Toolbar1"));
    bar->setObjectName(QStringLiteral("Toolbar1"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Disabling the view action keeps the user from hiding the toolbar through the context menu.
    bar->toggleViewAction()->setEnabled(false);
    int last = 1;
    for (const ToolButtonDef& b : Navigation::toolbar()) {
        // A separator marks a gap in the indexes. Indexes 1, 2, 4 give a separator before 4.
        // Because last starts at 1, a first button with index 3 or more also gets one.
        if (b.index > last + 1)
            bar->addSeparator();
        last = b.index;
        QAction* a = bar->addAction(b.caption);
        a->setObjectName(QStringLiteral("Toolbar1_%1").arg(b.index));
        const QString entry = b.menuEntry;
        // The pair is kept so applyRights can enable each button exactly as its menu entry.
        m_toolButtons << qMakePair(a, entry);
        connect(a, &QAction::triggered, this, [this, entry] { runEntry(entry); });
    }
}

void MainWindow::buildPanels()
{
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("panels"));
    for (const PanelDef& d : Navigation::panels()) {
        auto* p = new Panel(m_stack);
        p->setObjectName(QStringLiteral("Panel1_%1").arg(d.number));
        p->setCaption(d.title);
        // The weight is set on the body explicitly; an inherited font would
        // take the bold title font until the first change of skin.
        QFont normal = p->font();
        normal.setBold(false);
        QFont f = normal;
        f.setBold(true);
        p->setFont(f);
        p->body()->setFont(normal);
        // The title height is the bold font's height plus 6, with a minimum of 22. A font 20
        // pixels high gives 26.
        p->setTitleHeight(qMax(22, QFontMetrics(f).height() + 6));
        m_panels.insert(d.number, p);
        m_stack->addWidget(p);
    }
    // The tills are built at once, not through a builder, so their buttons exist for tillButton
    // and the function-key filter from the start.
    buildTill(Panels::Till);
    buildTill(Panels::DeliveryTill);
    // What a user who may open neither the goods nor the till sees.
    m_empty = new QWidget(m_stack);
    m_empty->setObjectName(QStringLiteral("PanelEmpty"));
    m_stack->addWidget(m_empty);
    setCentralWidget(m_stack);
    // The goods panel starts in front; bringToFront skips the rights check for it, so this works
    // before any login.
    bringToFront(Panels::Goods);
}

void MainWindow::buildTill(int number)
{
    Panel* panel = m_panels.value(number);
    auto* outer = new QVBoxLayout(panel->body());
    // The stretch above the grid pushes the button row to the bottom of the panel body.
    outer->addStretch();
    auto* grid = new QGridLayout;
    int column = 0;
    QList<TillButton> buttons;
    for (const TillButton& b : Navigation::tillButtons())
        if (b.panel == number)
            buttons << b;
    // Sorting by index makes the left-to-right order follow the index, whatever the table's order.
    std::sort(buttons.begin(), buttons.end(), [](const TillButton& a, const TillButton& b) { return a.index < b.index; });
    for (const TillButton& b : buttons) {
        auto* button = new QPushButton(b.caption, panel->body());
        // The name uses the same Command<panel>_<index> pattern that tillButton looks up.
        const QString name = QStringLiteral("Command%1_%2").arg(number).arg(b.index);
        button->setObjectName(name);
        // NoFocus keeps a click on a button from taking the focus away from the panel's fields.
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumHeight(36);
        m_tillButtons.insert(name, button);
        grid->addWidget(button, 0, column++);
    }
    outer->addLayout(grid);
}

Panel* MainWindow::panel(int number) const
{
    Panel* p = m_panels.value(number);
    if (p && m_builders.contains(number))
        m_builders.take(number)(p); // taken first: the builder may ask for its panel
    return p;
}

void MainWindow::setPanelBuilder(int number, std::function<void(Panel*)> builder)
{
    // A builder registered after the panel was built runs again at the next panel() call, because
    // only the presence in m_builders is checked.
    m_builders.insert(number, std::move(builder));
}

void MainWindow::setPanelLoader(int number, std::function<void()> loader)
{
    // A later loader for the same number replaces the earlier one.
    m_loaders.insert(number, std::move(loader));
}

void MainWindow::setMenuAction(const QString& objectName, std::function<void()> action)
{
    // An empty function stored here does not override anything: runEntry falls back to the default
    // action when the stored function is empty.
    m_custom.insert(objectName, std::move(action));
}

QAction* MainWindow::menuAction(const QString& objectName) const
{
    return m_actions.value(objectName);
}

QPushButton* MainWindow::tillButton(int panel, int index) const
{
    // Returns null for a panel or index that has no till button.
    return m_tillButtons.value(QStringLiteral("Command%1_%2").arg(panel).arg(index));
}

Panel* MainWindow::currentPanel() const
{
    // Returns null while the empty widget is in front.
    return qobject_cast<Panel*>(m_stack->currentWidget());
}

void MainWindow::bringToFront(int number)
{
    Panel* p = m_panels.value(number);
    // Unknown numbers are ignored without a message.
    if (!p)
        return;
    // However a screen asks for a panel (a browser handing a document over
    // to the till), one the user may not open stays behind. The goods panel
    // is the front page and only greyed.
    if (number != Panels::Goods) {
        if (const QString right = Rights::missingPanelRight(m_session, number); !right.isEmpty()) {
            m_prompt.message(Rights::refusal(right));
            return;
        }
    }
    // panel(number) is used rather than p so that a pending builder runs before the panel is
    // shown.
    m_stack->setCurrentWidget(panel(number));
}

void MainWindow::runEntry(const QString& objectName)
{
    // Whatever calls an entry (menu, toolbar button, another screen), the
    // user's rights decide first.
    if (const QString right = Rights::missingRight(m_session, objectName); !right.isEmpty()) {
        m_prompt.message(Rights::refusal(right));
        return;
    }
    guarded(this, [&] {
        if (const auto it = m_custom.constFind(objectName); it != m_custom.constEnd() && *it)
            (*it)();
        else
            defaultAction(objectName);
    });
}

void MainWindow::defaultAction(const QString& name)
{
    const MenuEntry* e = Navigation::entry(name);
    // An entry name unknown to Navigation does nothing.
    if (!e)
        return;
    if (e->panel) {
        // The document kind is set before the loader runs, so the loader sees the kind of this
        // entry.
        if (!e->kind.isEmpty())
            m_session.setDocumentKind(e->kind);
        // panel() runs any pending builder first. The loader is read after it, so a loader
        // registered by the builder already runs on this first opening.
        Panel* p = panel(e->panel);
        if (!e->panelCaption.isEmpty())
            p->setCaption(e->panelCaption);
        if (const auto loader = m_loaders.value(e->panel))
            loader();
        // bringToFront can still refuse the panel after it was loaded, when the user lacks the
        // panel's own right.
        bringToFront(e->panel);
        return;
    }
    // Skin entries are recognised by matching their object name in the skin table.
    for (const SkinDef& s : Navigation::skins())
        if (s.objectName == name) {
            applySkin(s.file);
            return;
        }
    if (name == QLatin1String("mnuSysInit"))
        initialiseDatabase();
    else if (name == QLatin1String("mnuSysPass")) {
        ChangePasswordDialog dialog(m_db, m_session, m_prompt, this);
        runDialog(dialog);
    } else if (name == QLatin1String("mnuSysBak"))
        backupDatabase();
    else if (name == QLatin1String("mnuSysRestore"))
        restoreDatabase();
    else if (name == QLatin1String("mnuSysSP")) {
        // The lock screen opens only when the login window has set the hook.
        if (onLock)
            onLock();
    } else if (name == QLatin1String("mnuSysExit"))
        close();
    else if (name == QLatin1String("mnuToolCom"))
        startCalculator();
    else if (name == QLatin1String("mnuToolWeiXin"))
        openAddress(QStringLiteral("微信网站地址"));
    else if (name == QLatin1String("mnuHelpWeb"))
        openAddress(QStringLiteral("网站地址"));
    else if (name == QLatin1String("mnuHelpContent"))
        openHelp();
    else if (name == QLatin1String("mnuHelpAbout")) {
        AboutDialog about(this);
        runDialog(about);
    }
    else
        notYet();
}

void MainWindow::notYet()
{
    m_prompt.message(QStringLiteral("该功能尚未提供。"));
}

void MainWindow::openAddress(const QString& settingColumn)
{
    // The address is parsed in StrictMode, so an address Qt finds malformed is invalid rather than
    // guessed at.
    const QUrl url(SettingsStore(m_db).value(settingColumn), QUrl::StrictMode);
    // Only web addresses: a setting must not start a program or open a file.
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        m_prompt.message(QStringLiteral("网站地址没有设置或不正确，请在“系统信息”中设置。"));
        return;
    }
    openUrl(url, QStringLiteral("无法打开网址 %1，请检查电脑上是否装有网页浏览器。").arg(url.toString()));
}

void MainWindow::openUrl(const QUrl& url, const QString& failure)
{
    // With no opener program configured, the failure is reported and the signal is sent at once.
    if (urlOpener.isEmpty()) {
        m_prompt.message(failure);
        Q_EMIT urlOpenerFinished(false);
        return;
    }
    // The opener's answer comes later; the window keeps working meanwhile.
    auto* opener = new QProcess(this);
    opener->setProgram(urlOpener.first());
    // The opener's own extra arguments come first, and the fully encoded address is appended last.
    opener->setArguments(urlOpener.mid(1) << url.toString(QUrl::FullyEncoded));
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    auto done = [this, opener, failure](bool ok) {
        // Both finished and errorOccurred can reach done. The property makes the first call the
        // only one that reports, deletes the process and sends the signal.
        if (opener->property("done").toBool())
            return;
        opener->setProperty("done", true);
        opener->deleteLater();
        if (!ok)
            m_prompt.message(failure);
        Q_EMIT urlOpenerFinished(ok);
    };
    connect(opener, &QProcess::finished, this, [done](int code, QProcess::ExitStatus status) {
        // Only a normal exit with code 0 counts as success; a crash arrives here with CrashExit
        // and is a failure.
        done(status == QProcess::NormalExit && code == 0);
    });
    connect(opener, &QProcess::errorOccurred, this, [done](QProcess::ProcessError e) {
        // FailedToStart is the error after which QProcess emits no finished, so it is reported
        // here. Other errors are left to finished.
        if (e == QProcess::FailedToStart)
            done(false);
    });
    opener->start();
}

void MainWindow::openHelp()
{
    const QString file = QDir(installation::shareDir()).filePath(QStringLiteral("help/index.html"));
    // A missing help file is reported before any opener is started.
    if (!QFileInfo::exists(file)) {
        m_prompt.message(QStringLiteral("找不到帮助文件 %1。").arg(QDir::toNativeSeparators(file)));
        return;
    }
    openUrl(QUrl::fromLocalFile(file), QStringLiteral("无法打开帮助文件 %1，请检查电脑上是否装有网页浏览器。")
                                           .arg(QDir::toNativeSeparators(file)));
}

void MainWindow::startCalculator()
{
    static const char* const programs[] = {"gnome-calculator", "kcalc", "mate-calc", "galculator", "qalculate-gtk",
                                           "xcalc"};
    // The calculators are tried in order, and the first one that starts detached wins. Only when
    // all of them fail is the message shown.
    for (const char* p : programs)
        if (QProcess::startDetached(QString::fromLatin1(p), {}))
            return;
    m_prompt.message(QStringLiteral("没有找到可以启动的计算器程序。"));
}

void MainWindow::initialiseDatabase()
{
    // The screens are reloaded only when initialise reports it ran, that is, when the user
    // confirmed.
    if (MaintenanceActions(m_db, m_prompt, m_clock, m_session.currentUser).initialise())
        reloadScreens();
}

void MainWindow::backupDatabase()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Restore {
        // The destructor restores the cursor when the scope ends, even if the backup throws.
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } cursor;
    // No user is passed: only initialise and restore name a user in the audit log.
    MaintenanceActions(m_db, m_prompt, m_clock).backup();
}

void MainWindow::restoreDatabase()
{
    if (MaintenanceActions(m_db, m_prompt, m_clock, m_session.currentUser).restore(m_files))
        reloadScreens();
}

void MainWindow::load()
{
    // Rights are applied before the timer and the reload, so the screens load with the menus
    // already set for this user.
    m_session.lockScreen = false;
    UserQuanXian();
    m_timer->start(MailTimerRule::NormalInterval);
    reloadScreens();
    // m_loaded is set before the landing, so the first panel opens on a fully loaded window.
    m_loaded = true;
    showLanding();
}

void MainWindow::reloadScreens()
{
    const SettingsStore settings(m_db);
    // The mail settings are reread, so a restored or initialised database's send time takes
    // effect.
    setAutoMail(settings.value(QStringLiteral("自动发送邮件")), settings.value(QStringLiteral("发送时间")));
    // The panel in front is noted before the loaders run. When the empty widget is in front, top
    // is null and its key is 0.
    Panel* top = currentPanel();
    if (const auto loader = m_loaders.value(Panels::Goods))
        loader();
    if (onLoad)
        onLoad();
    const int current = m_panels.key(top);
    // The goods panel is loaded once above, so its loader is not run a second time here.
    if (current != Panels::Goods)
        if (const auto loader = m_loaders.value(current))
            loader();
}

void MainWindow::UserQuanXian()
{
    Rights::apply(m_session, m_db, m_session.loginName);
    applyRights();
}

void MainWindow::applyRights()
{
    for (auto it = m_actions.constBegin(); it != m_actions.constEnd(); ++it)
        if (const QString right = Rights::rightOf(it.key()); !right.isEmpty())
            it.value()->setEnabled(m_session.mayUse(right));
    // A toolbar button is usable exactly when its menu entry is.
    for (const auto& [button, entry] : m_toolButtons)
        button->setEnabled(Rights::mayRun(m_session, entry));
    // A panel the user may not open cannot be used: the goods panel, which
    // is in front after every start and resize, shows its list greyed. Nor
    // does such a panel stay in front after a lock-screen login as another
    // user; the goods panel takes its place.
    auto reachable = [this](int number) { return Rights::missingPanelRight(m_session, number).isEmpty(); };
    for (auto it = m_panels.constBegin(); it != m_panels.constEnd(); ++it)
        it.value()->body()->setEnabled(reachable(it.key()));
    if (currentPanel() && !reachable(m_panels.key(currentPanel())))
        bringToFront(Panels::Goods);
}

void MainWindow::setAutoMail(const QString& flag, const QString& sendTime)
{
    m_mail.setAutoMail(flag, sendTime);
}

int MainWindow::timerInterval() const
{
    return m_timer->interval();
}

void MainWindow::onTimer()
{
    const auto tick = m_mail.tick(m_clock.now().time());
    // Mail is sent only when the rule says so and the mail hook is set.
    if (tick.send && sendDailyMail) {
        // The next tick must not be the same minute, even if the sending fails.
        m_timer->setInterval(tick.nextInterval);
        guarded(this, [&] { sendDailyMail(); });
    }
    // On a sending minute the interval is 60001 ms even without a mail hook. A tick at 08:30:00
    // with send time "08:30" makes the next tick about 08:31:00, which is outside that minute.
    // After that the interval returns to 1000 ms.
    m_timer->setInterval(tick.nextInterval);
}

bool MainWindow::requestExit()
{
    // The exit dialog is not shown a second time once the user chose to leave, for instance when
    // quitting closes the window again.
    if (m_exiting)
        return true;
    MaintenanceActions maintenance(m_db, m_prompt, m_clock);
    // The backup callback refers to maintenance, which lives until the end of this function, as
    // long as the dialog does.
    ExitDialog dialog(maintenance.backupFolderText(), [&maintenance] { return maintenance.backupSilently(); }, this);
    runDialog(dialog);
    if (!dialog.bolExit())
        return false;
    // The flag is set before hiding and quitting, so a closeEvent caused by quitting is accepted
    // without a second dialog. The timer is stopped so no mail goes out during shutdown.
    m_exiting = true;
    m_timer->stop();
    hide();
    if (quitProgram)
        quitProgram();
    return true;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (m_exiting || requestExit())
        event->accept();
    else
        event->ignore();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Every resize brings the landing panel back to the front.
    showHome();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses and releases on widgets are examined; everything else passes untouched.
    if ((event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) || !watched->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(watched);
    // Keys in other windows, such as dialogs, are not taken, and neither are keys while this
    // window is inactive.
    if (w->window() != this || !isActiveWindow())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Alt pressed and let go alone opens the menu bar, as F10 does.
    if (key->key() == Qt::Key_Alt && !key->isAutoRepeat()) {
        if (event->type() == QEvent::KeyPress)
            m_altAlone = true;
        else if (m_altAlone && !menuBar()->activeAction()
                 && !style()->styleHint(QStyle::SH_MenuBar_AltKeyNavigation, nullptr, this))
            openMenuBar();
        return false;
    }
    if (event->type() == QEvent::KeyRelease)
        return false;
    m_altAlone = false;
    // A key with any modifier except the keypad one passes through, so Ctrl+T and Alt combinations
    // reach their shortcuts.
    if (key->modifiers() & ~(Qt::KeypadModifier))
        return false;
    const auto target = Navigation::keyTarget(m_session.documentKind(), key->key());
    // When the key has no till target or the till is not allowed, F10 alone opens the menu bar and
    // other keys pass on.
    if (!target || !Rights::mayUseTill(m_session, m_session.documentKind())) {
        if (key->key() == Qt::Key_F10 && key->modifiers() == Qt::NoModifier) {
            openMenuBar();
            return true;
        }
        return false;
    }
    if (QPushButton* b = tillButton(target->panel, target->index)) {
        // The key is consumed whenever the button exists; click() on a disabled button does
        // nothing.
        b->click();
        return true;
    }
    return false;
}

} // namespace merxa
