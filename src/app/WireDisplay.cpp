// The till's customer display: the pole display and the second screen as
// this till's customer-display.ini names them, fed by the retail till, and
// the 客显设置 window that changes them.
#include "app/Subsystems.h"

#include "core/Prompt.h"
#include "devices/CustomerDisplay.h"
#include "frontdesk/CustomerScreenWindow.h"
#include "frontdesk/DisplaySettingsDialog.h"
#include "frontdesk/RetailScreen.h"
#include "shell/MainWindow.h"
#include "store/Database.h"
#include "store/SettingsStore.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace merxa {

namespace {

// One entry per connected screen, its name with width×height, in the order
// QGuiApplication::screens() gives them; the settings dialog offers this list.
QStringList screenNames()
{
    QStringList names;
    for (const QScreen* s : QGuiApplication::screens())
        names << QStringLiteral("%1（%2×%3）").arg(s->name()).arg(s->geometry().width()).arg(s->geometry().height());
    return names;
}

} // namespace

std::function<void(QWidget*)> wireCustomerDisplay(MainWindow& main, Database& db, RetailScreen* till)
{
    // Parented to the main window, so the display lives as long as it does and every copy of apply
    // and of the returned function shares it.
    auto* display = new CustomerDisplay(&main);
    // Shared by every copy of apply; the QPointer goes null when its window is deleted, so
    // deleting through it again does nothing.
    auto screen = std::make_shared<QPointer<CustomerScreenWindow>>();
    auto apply = [&main, &db, till, display, screen](const DisplaySettings& s) {
        display->configure(s);
        // The old second-screen window goes before a new one is made, so each apply leaves at most
        // one.
        delete screen->data();
        if (s.screenOn()) {
            QString shop;
            // A DbError here leaves the shop name empty, and a stored 无 is shown as no name as
            // well.
            try {
                shop = SettingsStore(db).value(QStringLiteral("店铺名称"));
            } catch (const DbError&) {
            }
            auto* w = new CustomerScreenWindow(shop == QStringLiteral("无") ? QString() : shop,
                                               till->sale().lines(), *display, &main);
            if (w->showOnScreen(s.screen))
                *screen = w;
            else
                delete w; // the monitor is not there (unplugged)
        }
        display->welcome();
    };
    apply(DisplaySettings::load(db.dataDir()));
    till->setCustomerDisplay(display);

    return [&main, &db, display, apply](QWidget* parent) {
        const DisplaySettings saved = DisplaySettings::load(db.dataDir());
        DisplaySettingsDialog d(saved, screenNames(), main.prompt(), parent);
        d.onTest = [display](const DisplaySettings& s) {
            display->configure(s);
            display->welcome();
            display->total(Decimal::parse(QStringLiteral("8888.88")).value_or(Decimal()));
        };
        // Cancelling reapplies the saved settings, undoing whatever onTest configured on the
        // display.
        if (main.runDialog(d) != QDialog::Accepted) {
            apply(saved);
            return;
        }
        const DisplaySettings chosen = d.settings();
        // A failed save still applies the chosen settings for this run.
        if (!chosen.save(db.dataDir()))
            main.prompt().message(QStringLiteral("客显设置无法保存到数据文件夹：%1").arg(db.dataDir()));
        apply(chosen);
    };
}

} // namespace merxa
