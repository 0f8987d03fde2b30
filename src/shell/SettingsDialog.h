#pragma once
// frmSys, "系统设置": mail account and schedule, shop details, backup and
// picture folders, the member points rule and the two printers.
#include "shell/SettingsLogic.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace merxa {

class Clock;
class Database;
class Prompt;

class SettingsDialog : public QDialog {
    Q_OBJECT
public:
    // prompt: where the checks' messages go; clock: the day 立即发送 reports;
    // printers: the choices of the two printer boxes (the installed printers
    // when null).
    SettingsDialog(Database& db, Prompt& prompt, const Clock& clock, QWidget* parent = nullptr,
                   const QStringList* printers = nullptr);

    SettingsLogic& logic() { return m_logic; }
    // The controls as a form (what 确定 saves).
    SettingsForm form() const;
    // The button 客显设置… opens this till's customer display settings.
    void setDisplaySettingsAction(std::function<void()> open);

Q_SIGNALS:
    // Emitted on 确定 once the checks pass: the main window's timer values.
    void autoMailChanged(const QString& flag, const QString& sendTime);

private:
    void showForm(const SettingsForm& f);
    void updateEnabled();
    // 打印小票 can be 是 only with a receipt printer chosen.
    void updatePrintReceipt();
    void accept() override;

    SettingsLogic m_logic;
    bool m_passwordStored = false;
    QLineEdit* m_text[13] = {};
    QComboBox* m_smtp;
    QComboBox* m_receiptPrinter;
    QComboBox* m_reportPrinter;
    QComboBox* m_paperWidth;
    QComboBox* m_printReceipt;
    QComboBox* m_landing;
    QLineEdit* m_port;
    QComboBox* m_security;
    QCheckBox* m_autoMail;
    QCheckBox* m_autoUpgrade;
    QRadioButton* m_previousDay;
    QRadioButton* m_currentDay;
    QList<QWidget*> m_mailTimeControls;
    QList<QWidget*> m_pointControls;
    QListWidget* m_methods; // lstPayMethods
    QPushButton* m_displayButton = nullptr;
    std::function<void()> m_openDisplaySettings;
};

} // namespace merxa
