/*
 * Builds the customer-display settings dialog from the current settings and reads its boxes back
 * into a DisplaySettings when asked. settings() is the only place the boxes become values. Both 测试
 * and 确定 run its result through DisplaySettings::problem() and show any problem through the Prompt
 * instead of going on. 测试 hands valid settings to onTest while the dialog stays open, and 确定
 * closes the dialog only when there is no problem.
 */
#include "frontdesk/DisplaySettingsDialog.h"

#include "core/Prompt.h"
#include "devices/SerialLink.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace merxa {

// Returns full paths such as "/dev/ttyUSB0", sorted by name; QDir::System is needed because device
// nodes are not regular files. The list is empty when /dev has no matches.
QStringList DisplaySettingsDialog::serialDevices()
{
    QStringList out;
    const QStringList patterns{QStringLiteral("ttyUSB*"), QStringLiteral("ttyACM*"), QStringLiteral("ttyS*")};
    const QFileInfoList found = QDir(QStringLiteral("/dev")).entryInfoList(patterns, QDir::System | QDir::Files,
                                                                           QDir::Name);
    for (const QFileInfo& f : found)
        out << f.filePath();
    return out;
}

DisplaySettingsDialog::DisplaySettingsDialog(const DisplaySettings& current, const QStringList& screens,
                                             Prompt& prompt, QWidget* parent)
    : QDialog(parent)
    , m_prompt(prompt)
{
    setObjectName(QStringLiteral("frmKeXianSet"));
    setWindowTitle(QStringLiteral("客显设置"));

    m_device = new QComboBox(this);
    m_device->setObjectName(QStringLiteral("ComboDevice"));
    m_device->setEditable(true);
    // The empty first entry is how the cashier chooses no pole display; because the box is
    // editable, a path not in the list can also be typed.
    m_device->addItem(QString());
    m_device->addItems(serialDevices());
    m_device->setCurrentText(current.device);
    m_device->setMinimumWidth(220);

    m_speed = new QComboBox(this);
    m_speed->setObjectName(QStringLiteral("ComboBaud"));
    for (int b : SerialLink::speeds())
        m_speed->addItem(QString::number(b), b);
    // findData gives -1 when the stored speed is not one of SerialLink::speeds(), and std::max
    // turns that into the first speed; a stored 1234 shows index 0.
    m_speed->setCurrentIndex(std::max(0, m_speed->findData(current.baud)));

    m_screen = new QComboBox(this);
    m_screen->setObjectName(QStringLiteral("ComboScreen"));
    // The data -1 means no second screen. Monitor i is shown as i+1 with data i, so screens
    // {"A","B"} add one entry, "显示器 2：B" with data 1.
    m_screen->addItem(QStringLiteral("不用副屏"), -1);
    // The first monitor is the cashier's own.
    for (int i = 1; i < screens.size(); ++i)
        m_screen->addItem(QStringLiteral("显示器 %1：%2").arg(i + 1).arg(screens.at(i)), i);
    // A stored screen that is no longer listed falls back to index 0, no second screen.
    m_screen->setCurrentIndex(std::max(0, m_screen->findData(current.screen)));

    m_welcome = new QLineEdit(current.welcome, this);
    m_welcome->setObjectName(QStringLiteral("TextWelcome"));
    m_welcome->setMaxLength(20);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("串口设备"), m_device);
    form->addRow(QStringLiteral("波特率"), m_speed);
    form->addRow(QStringLiteral("副屏"), m_screen);
    form->addRow(QStringLiteral("欢迎语"), m_welcome);
    auto* hint = new QLabel(QStringLiteral("串口设备留空表示不用客显。设置只用于本机。"), this);
    hint->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    QPushButton* test = buttons->addButton(QStringLiteral("测试"), QDialogButtonBox::ActionRole);
    test->setObjectName(QStringLiteral("cmdTest"));
    QPushButton* cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // accepted reaches the overridden accept(), so 确定 is checked before the dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &DisplaySettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &DisplaySettingsDialog::reject);
    // 测试 uses what the boxes hold now, not the settings the dialog opened with.
    connect(test, &QPushButton::clicked, this, [this] {
        const DisplaySettings s = settings();
        const QString problem = s.problem();
        if (!problem.isEmpty())
            m_prompt.message(problem);
        else if (onTest)
            onTest(s);
    });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(hint);
    layout->addWidget(buttons);
}

// Device and welcome text are trimmed; speed and screen come from the item data, not from the
// shown text.
DisplaySettings DisplaySettingsDialog::settings() const
{
    DisplaySettings s;
    s.device = m_device->currentText().trimmed();
    s.baud = m_speed->currentData().toInt();
    s.screen = m_screen->currentData().toInt();
    s.welcome = m_welcome->text().trimmed();
    return s;
}

// On a problem the dialog stays open and the device box takes the focus.
void DisplaySettingsDialog::accept()
{
    const QString problem = settings().problem();
    if (!problem.isEmpty()) {
        m_prompt.message(problem);
        m_device->setFocus();
        return;
    }
    QDialog::accept();
}

} // namespace merxa
