#pragma once
// Drives a till screen as the shop does: codes typed and Enter, the function
// keys through the buttons the main window's key table presses for the
// current document kind, and the dialogs they open answered by script.
#include "core/Session.h"
#include "frontdesk/SettlementDialog.h"
#include "app/Subsystems.h"
#include "docscreens/TillScreen.h"
#include "shell/Navigation.h"
#include "support/ScriptedPrompt.h"
#include "support/TestSupport.h"
#include "ui/MoneyBox.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <memory>

namespace merxa::test {

using DialogScript = std::function<int(QDialog&)>;

// Types into the dialog's value box (or the settlement's 付款金额) and
// presses a key.
inline DialogScript typeThen(const QString& text, int key = Qt::Key_Return)
{
    return [text, key](QDialog& d) {
        QLineEdit* box = nullptr;
        if (auto* s = qobject_cast<SettlementDialog*>(&d))
            box = s->paidBox();
        else
            box = d.findChild<MoneyBox*>(QStringLiteral("Text1"));
        if (!box)
            qFatal("no value box in %s", qPrintable(d.objectName()));
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key(key));
        return d.result();
    };
}

inline DialogScript pressKey(int key)
{
    return [key](QDialog& d) {
        QWidget* target = d.focusWidget() ? d.focusWidget() : &d;
        QTest::keyClick(target, Qt::Key(key));
        return d.result();
    };
}

template <class Screen>
class TillDriver {
public:
    TempShop shop;
    Session session;
    ScriptedPrompt prompt;
    QStringList opened;          // objectName and caption of every dialog opened
    QList<DialogScript> scripts; // how each dialog is answered, in order
    std::unique_ptr<Screen> screen;

    explicit TillDriver(int panel) : m_panel(panel) {}

    // Takes the screen and answers its dialogs from the script.
    void attach(std::unique_ptr<Screen> s)
    {
        screen = std::move(s);
        screen->runDialog = [this](QDialog& d) {
            opened << d.objectName() + QLatin1Char(' ') + d.windowTitle();
            if (scripts.isEmpty())
                qFatal("dialog %s opened without a script", qPrintable(d.objectName()));
            return scripts.takeFirst()(d);
        };
    }

    template <class T>
    T* child(const char* name) const
    {
        T* c = screen->template findChild<T*>(QString::fromLatin1(name));
        if (!c)
            qFatal("no child %s", name);
        return c;
    }
    QString text(const char* name) const { return child<QLineEdit>(name)->text(); }

    // Scans a code: typed into the code box, then Enter.
    void scan(const QString& code)
    {
        QLineEdit* box = screen->codeBox();
        QTest::keyClicks(box, code);
        QTest::keyClick(box, Qt::Key_Return);
    }
    // A function key, as the main window dispatches it: the key table of
    // the current document kind names the button it presses.
    bool key(int k)
    {
        const auto target = Navigation::keyTarget(session.documentKind(), k);
        if (!target)
            return false;
        if (target->panel != m_panel)
            qFatal("a till key pressed a button of another panel");
        screen->button(target->index)->click();
        return true;
    }
    QString cell(int row, DocumentLineModel::Field f) const
    {
        DocumentLineModel* m = screen->document().lines();
        return m->data(m->index(row, m->columnOf(f)), Qt::DisplayRole).toString();
    }
    int rows() const { return screen->document().lines()->rowCount(); }
    bool codeHasFocus() const { return screen->focusWidget() == screen->codeBox(); }

private:
    int m_panel;
};

} // namespace merxa::test
