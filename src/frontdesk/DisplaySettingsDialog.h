#pragma once
// "客显设置": this till's customer display. The serial pole display (its
// device and speed), the second screen (which monitor, or none) and the
// welcome line. Kept in the data folder for this till alone; 测试 sends a
// test figure at once.
#include "devices/CustomerDisplay.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace merxa {

class Prompt;

class DisplaySettingsDialog : public QDialog {
    Q_OBJECT
public:
    // screens: the names of the monitors, the first one first.
    DisplaySettingsDialog(const DisplaySettings& current, const QStringList& screens, Prompt& prompt,
                          QWidget* parent = nullptr);

    // The settings as the boxes hold them.
    DisplaySettings settings() const;

    // 测试: sends the welcome line and a test figure with these settings.
    std::function<void(const DisplaySettings&)> onTest;

    QComboBox* deviceBox() const { return m_device; }
    QComboBox* speedBox() const { return m_speed; }
    QComboBox* screenBox() const { return m_screen; }
    QLineEdit* welcomeBox() const { return m_welcome; }

    // The serial devices this machine has now.
    static QStringList serialDevices();

private:
    void accept() override;

    Prompt& m_prompt;
    QComboBox* m_device;
    QComboBox* m_speed;
    QComboBox* m_screen;
    QLineEdit* m_welcome;
};

} // namespace merxa
