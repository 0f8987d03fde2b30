/*
 * Builds the frmSys settings window and keeps all loading, saving and sending in the SettingsLogic
 * member. The constructor lays out the widgets, asks the logic for a SettingsForm, and shows it
 * with showForm. form() reads the widgets back into a SettingsForm, and accept() passes it to
 * save, closing only when that succeeds. updateEnabled and updatePrintReceipt keep the dependent
 * widgets in step with their checkboxes and with the receipt printer.
 */
#include "shell/SettingsDialog.h"

#include "core/Payments.h"
#include "output/ListPrinter.h"
#include "shell/Login.h"
#include "store/Database.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace merxa {

SettingsDialog::SettingsDialog(Database& db, Prompt& prompt, const Clock& clock, QWidget* parent,
                               const QStringList* printers)
    : QDialog(parent)
    , m_logic(db, prompt, clock)
{
    setObjectName(QStringLiteral("frmSys"));
    setWindowTitle(QStringLiteral("系统设置"));
    setModal(true);
    // Passes the logic's autoMailChanged on as this dialog's own signal.
    connect(&m_logic, &SettingsLogic::autoMailChanged, this, &SettingsDialog::autoMailChanged);

    // m_text is indexed 1 to 12, matching SettingsForm::texts and the names Text1_1 to Text1_12;
    // index 0 is never used. The slots are: 1–4 mail account, 5 send time, 6–9 shop details, 10
    // backup path, 11 amount per point, 12 picture folder.
    for (int i = 1; i <= 12; ++i) {
        m_text[i] = new QLineEdit(this);
        m_text[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
    }
    m_text[4]->setEchoMode(QLineEdit::Password);
    auto label = [this](const QString& text) { return new QLabel(text, this); };
    auto combo = [this](const char* name, bool editable) {
        auto* c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(editable);
        return c;
    };

    // 邮件
    auto* mail = new QGroupBox(QStringLiteral("邮件"), this);
    auto* mg = new QGridLayout(mail);
    m_smtp = combo("Combo1", true);
    m_smtp->addItems(SettingsLogic::smtpPresets());
    m_port = new QLineEdit(this);
    m_port->setObjectName(QStringLiteral("txtPort"));
    // Accepts only 1–65535 once something is typed, but an empty box is still allowed and reaches
    // form() as "".
    m_port->setValidator(new QIntValidator(1, 65535, m_port));
    m_port->setMaximumWidth(60);
    m_security = combo("cboSecurity", false);
    m_security->addItems(SettingsLogic::securityChoices());
    connect(m_security, &QComboBox::currentTextChanged, this, [this](const QString& s) {
        // A usual port follows the security choice; a port typed by hand stays.
        const QString p = m_port->text();
        // Rewrites the port only if it is empty or equals the usual port of one of the three
        // choices. Any other port is treated as typed by hand.
        if (p.isEmpty() || p == SettingsLogic::usualPort(QStringLiteral("无"))
            || p == SettingsLogic::usualPort(QStringLiteral("SSL"))
            || p == SettingsLogic::usualPort(QStringLiteral("STARTTLS")))
            m_port->setText(SettingsLogic::usualPort(s));
    });
    auto* send = new QPushButton(QStringLiteral("手动发送"), this);
    send->setObjectName(QStringLiteral("cmdSend"));
    connect(send, &QPushButton::clicked, this, [this, send] {
        // The window keeps answering while the server does: one sending at a time.
        send->setEnabled(false);
        m_logic.sendNow();
        send->setEnabled(true);
    });
    mg->addWidget(label(QStringLiteral("收件人:")), 0, 0);
    mg->addWidget(m_text[1], 0, 1, 1, 3);
    auto* hint = label(QStringLiteral("(例如: 123456789@qq.com)"));
    hint->setStyleSheet(QStringLiteral("color: gray"));
    mg->addWidget(hint, 1, 1, 1, 3);
    mg->addWidget(label(QStringLiteral("发件人:")), 2, 0);
    mg->addWidget(m_text[2], 2, 1, 1, 3);
    mg->addWidget(label(QStringLiteral("用户名:")), 3, 0);
    mg->addWidget(m_text[3], 3, 1, 1, 3);
    mg->addWidget(label(QStringLiteral("密码:")), 4, 0);
    mg->addWidget(m_text[4], 4, 1, 1, 3);
    mg->addWidget(label(QStringLiteral("SMTP:")), 5, 0);
    mg->addWidget(m_smtp, 5, 1, 1, 3);
    mg->addWidget(label(QStringLiteral("端口:")), 6, 0);
    mg->addWidget(m_port, 6, 1);
    mg->addWidget(label(QStringLiteral("加密:")), 6, 2, Qt::AlignRight);
    mg->addWidget(m_security, 6, 3);
    mg->addWidget(send, 7, 3, Qt::AlignRight);
    mg->setColumnStretch(1, 1);
    mg->setColumnStretch(3, 1);

    // 自动发送
    auto* autoBox = new QGroupBox(QStringLiteral("自动发送"), this);
    auto* ag = new QGridLayout(autoBox);
    m_autoMail = new QCheckBox(QStringLiteral("每天自动发送邮件"), this);
    m_autoMail->setObjectName(QStringLiteral("Check1"));
    m_previousDay = new QRadioButton(QStringLiteral("发送前一天销售清单"), this);
    m_previousDay->setObjectName(QStringLiteral("Option1"));
    m_currentDay = new QRadioButton(QStringLiteral("发送当天销售清单"), this);
    m_currentDay->setObjectName(QStringLiteral("Option2"));
    auto* timeLabel = label(QStringLiteral("发送时间"));
    auto* timeHint = label(QStringLiteral("(格式: 20:00)"));
    m_text[5]->setMaximumWidth(80);
    ag->addWidget(m_autoMail, 0, 0, 1, 3);
    ag->addWidget(m_previousDay, 1, 0, 1, 3);
    ag->addWidget(m_currentDay, 2, 0, 1, 3);
    ag->addWidget(timeLabel, 3, 0);
    ag->addWidget(m_text[5], 3, 1);
    ag->addWidget(timeHint, 3, 2);
    ag->setColumnStretch(2, 1);
    // These controls are enabled only while 每天自动发送邮件 is checked (updateEnabled).
    m_mailTimeControls = {m_previousDay, m_currentDay, timeLabel, m_text[5], timeHint};

    // 短信
    auto* sms = new QGroupBox(QStringLiteral("短信"), this);
    auto* sl = new QVBoxLayout(sms);
    auto* note = label(QStringLiteral("常用邮箱（如 QQ 邮箱、139 邮箱）可开启新邮件短信提醒：每天的销售邮件一到，"
                                      "手机就会收到短信通知。"));
    note->setWordWrap(true);
    sl->addWidget(note);

    // 店铺信息
    auto* shop = new QGroupBox(QStringLiteral("店铺信息"), this);
    auto* sg = new QGridLayout(shop);
    const char* shopLabels[] = {"店铺名称:", "    联系人:", "联系电话:", "店铺地址:"};
    // Fills rows 0–3 with m_text[6] to m_text[9].
    for (int i = 0; i < 4; ++i) {
        sg->addWidget(label(QString::fromUtf8(shopLabels[i])), i, 0);
        sg->addWidget(m_text[6 + i], i, 1);
    }

    auto* backup = new QGroupBox(QStringLiteral("数据库备份地址"), this);
    (new QVBoxLayout(backup))->addWidget(m_text[10]);

    // 会员设置
    auto* member = new QGroupBox(QStringLiteral("会员设置"), this);
    auto* ml = new QGridLayout(member);
    m_autoUpgrade = new QCheckBox(QStringLiteral("会员类型按积分自动升级"), this);
    m_autoUpgrade->setObjectName(QStringLiteral("Check2"));
    auto* spend = label(QStringLiteral("消费"));
    auto* perPoint = label(QStringLiteral("元积1分"));
    m_text[11]->setMaximumWidth(80);
    ml->addWidget(m_autoUpgrade, 0, 0, 1, 3);
    ml->addWidget(spend, 1, 0);
    ml->addWidget(m_text[11], 1, 1);
    ml->addWidget(perPoint, 1, 2);
    ml->setColumnStretch(2, 1);
    // Enabled only while automatic upgrading is checked.
    m_pointControls = {spend, m_text[11], perPoint};

    auto* pictures = new QGroupBox(QStringLiteral("商品图片保存位置"), this);
    (new QVBoxLayout(pictures))->addWidget(m_text[12]);

    // 打印机选择
    auto* print = new QGroupBox(QStringLiteral("打印机选择"), this);
    auto* pg = new QGridLayout(print);
    m_receiptPrinter = combo("Combo2", true);
    m_reportPrinter = combo("Combo3", true);
    // A caller can pass its own printer list instead of the installed one; the same list is later
    // given to load.
    const QStringList installed = printers ? *printers : installedPrinters();
    m_receiptPrinter->addItems(installed);
    m_reportPrinter->addItems(installed);
    pg->addWidget(label(QStringLiteral("小票打印机:")), 0, 0);
    pg->addWidget(m_receiptPrinter, 0, 1);
    m_paperWidth = combo("cboPaperWidth", false);
    // The item data, 58 or 80, is what form() returns as the paper width.
    m_paperWidth->addItem(QStringLiteral("58mm"), 58);
    m_paperWidth->addItem(QStringLiteral("80mm"), 80);
    pg->addWidget(label(QStringLiteral("小票纸宽:")), 1, 0);
    pg->addWidget(m_paperWidth, 1, 1, Qt::AlignLeft);
    pg->addWidget(label(QStringLiteral("报表打印机:")), 2, 0);
    pg->addWidget(m_reportPrinter, 2, 1);
    m_printReceipt = combo("cboPrintReceipt", false);
    // Index 0 means yes and index 1 means no. showForm and updatePrintReceipt select by these
    // indices, so the order must stay.
    m_printReceipt->addItem(QStringLiteral("是"), true);
    m_printReceipt->addItem(QStringLiteral("否"), false);
    pg->addWidget(label(QStringLiteral("打印小票:")), 3, 0);
    pg->addWidget(m_printReceipt, 3, 1, Qt::AlignLeft);
    connect(m_receiptPrinter, &QComboBox::currentTextChanged, this, &SettingsDialog::updatePrintReceipt);

    // The codes the shop's label scale prints on weighed goods.
    auto* scale = new QGroupBox(QStringLiteral("条码秤"), this);
    auto* scg = new QGridLayout(scale);
    m_scalePrefix = new QLineEdit(this);
    m_scalePrefix->setObjectName(QStringLiteral("txtScalePrefix"));
    // At most two characters. The note below says that with a one-character prefix, the digit
    // after it is not read.
    m_scalePrefix->setMaxLength(2);
    m_scalePrefix->setMaximumWidth(60);
    m_scaleFormat = combo("cboScaleFormat", false);
    // form() takes index 1 as Weight and any other index as Price, so kindNames must list Weight
    // second.
    m_scaleFormat->addItems(ScaleCodeFormat::kindNames());
    m_scaleDecimals = combo("cboScaleDecimals", false);
    // The item data is the number of decimals, 0 to 3.
    for (int i = 0; i <= 3; ++i)
        m_scaleDecimals->addItem(QString::number(i), i);
    scg->addWidget(label(QStringLiteral("前缀:")), 0, 0);
    scg->addWidget(m_scalePrefix, 0, 1, Qt::AlignLeft);
    scg->addWidget(label(QStringLiteral("格式:")), 0, 2);
    scg->addWidget(m_scaleFormat, 0, 3, Qt::AlignLeft);
    scg->addWidget(label(QStringLiteral("小数位:")), 0, 4);
    scg->addWidget(m_scaleDecimals, 0, 5, Qt::AlignLeft);
    auto* scaleNote = label(QStringLiteral("13位条码：前缀（一位时其后一位不读）+ 商品编号5位 + 金额或重量5位 + 校验位"));
    scaleNote->setWordWrap(true);
    scg->addWidget(scaleNote, 1, 0, 1, 6);
    scg->setColumnStretch(5, 1);

    // Where a user who may open both the goods list and the till starts.
    auto* start = new QGroupBox(QStringLiteral("登录后打开"), this);
    m_landing = combo("cboLanding", false);
    m_landing->addItems(SettingsLogic::landingChoices());
    (new QHBoxLayout(start))->addWidget(m_landing);
    pg->setColumnStretch(1, 1);

    // 付款方式: what the till's settlement offers. 现金 and 储值卡 stay.
    auto* methods = new QGroupBox(QStringLiteral("付款方式"), this);
    auto* pm = new QHBoxLayout(methods);
    m_methods = new QListWidget(this);
    m_methods->setObjectName(QStringLiteral("lstPayMethods"));
    m_methods->setMaximumHeight(92);
    auto* addMethod = new QPushButton(QStringLiteral("添加"), this);
    addMethod->setObjectName(QStringLiteral("cmdAddMethod"));
    auto* removeMethod = new QPushButton(QStringLiteral("删除"), this);
    removeMethod->setObjectName(QStringLiteral("cmdRemoveMethod"));
    connect(addMethod, &QPushButton::clicked, this, [this] {
        // New methods start with a placeholder name and open for editing at once; duplicate names
        // are not checked here.
        auto* item = new QListWidgetItem(QStringLiteral("新付款方式"), m_methods);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        m_methods->setCurrentItem(item);
        m_methods->editItem(item);
    });
    connect(removeMethod, &QPushButton::clicked, this, [this] {
        QListWidgetItem* item = m_methods->currentItem();
        // With nothing selected, or with 现金 or 储值卡 selected, the click does nothing.
        if (item && item->text() != payments::kCash && item->text() != payments::kStoredValue)
            delete item;
    });
    auto* methodButtons = new QVBoxLayout;
    methodButtons->addWidget(addMethod);
    methodButtons->addWidget(removeMethod);
    methodButtons->addStretch();
    pm->addWidget(m_methods, 1);
    pm->addLayout(methodButtons);

    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(ok, &QPushButton::clicked, this, &SettingsDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* left = new QVBoxLayout;
    left->addWidget(mail);
    left->addWidget(autoBox);
    left->addWidget(sms);
    left->addWidget(methods);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(shop);
    right->addWidget(backup);
    right->addWidget(member);
    right->addWidget(pictures);
    right->addWidget(print);
    right->addWidget(start);
    right->addWidget(scale); // beside the mail: the window fits an 800-pixel screen
    right->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    auto* buttons = new QHBoxLayout;
    // Where the data lives: this computer's file or a server (chosen at the
    // first start; server.ini in the data folder).
    // A long file path is shortened in its middle; the whole of it shows
    // when the mouse rests on it.
    const QString where = QStringLiteral("数据库：") + databaseText(db);
    auto* mode = label(where);
    mode->setObjectName(QStringLiteral("lblDatabase"));
    // Elides the path to 360 pixels; the tooltip keeps the full text.
    mode->setText(mode->fontMetrics().elidedText(where, Qt::ElideMiddle, 360));
    mode->setToolTip(where);
    buttons->addWidget(mode);
    buttons->addStretch();
    // This till's own devices (the customer display), kept beside its data.
    m_displayButton = new QPushButton(QStringLiteral("客显设置…"), this);
    m_displayButton->setObjectName(QStringLiteral("cmdDisplay"));
    m_displayButton->setAutoDefault(false);
    // Stays hidden until setDisplaySettingsAction gives it a non-empty function.
    m_displayButton->hide();
    connect(m_displayButton, &QPushButton::clicked, this, [this] {
        if (m_openDisplaySettings)
            m_openDisplaySettings();
    });
    buttons->addWidget(m_displayButton);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* all = new QVBoxLayout(this);
    all->addLayout(columns);
    all->addLayout(buttons);

    connect(m_autoMail, &QCheckBox::toggled, this, &SettingsDialog::updateEnabled);
    connect(m_autoUpgrade, &QCheckBox::toggled, this, &SettingsDialog::updateEnabled);

    // Starts from the defaults so that a DbError during load still leaves a complete form. Other
    // exceptions are not caught here.
    SettingsForm f = SettingsLogic::defaultForm();
    try {
        f = m_logic.load(installed);
    } catch (const DbError&) {
        // Opened with the default texts; 确定 reports what goes wrong.
    }
    showForm(f);
    // A fixed width of 780 pixels, with the height taken from the layout.
    resize(780, sizeHint().height());
}

void SettingsDialog::setDisplaySettingsAction(std::function<void()> open)
{
    m_openDisplaySettings = std::move(open);
    // Passing an empty function hides the button again.
    m_displayButton->setVisible(bool(m_openDisplaySettings));
}

void SettingsDialog::showForm(const SettingsForm& f)
{
    for (int i = 1; i <= 12; ++i)
        m_text[i]->setText(f.texts[i]);
    m_passwordStored = f.passwordStored;
    // The stored password is never shown; the box starts empty. m_passwordStored goes back out
    // through form(), and the placeholder appears only when a password is stored.
    m_text[4]->clear();
    m_text[4]->setPlaceholderText(f.passwordStored ? QStringLiteral("已保存，不修改请留空") : QString());
    m_smtp->setCurrentText(f.smtp);
    m_receiptPrinter->setCurrentText(f.receiptPrinter);
    m_reportPrinter->setCurrentText(f.reportPrinter);
    // Any width other than 58 is shown as 80mm.
    m_paperWidth->setCurrentIndex(m_paperWidth->findData(f.paperWidth == 58 ? 58 : 80));
    m_printReceipt->setCurrentIndex(f.printReceipt ? 0 : 1);
    m_landing->setCurrentText(f.landing);
    m_methods->clear();
    for (const QString& m : f.paymentMethods) {
        auto* item = new QListWidgetItem(m, m_methods);
        // The two the till needs keep their names.
        if (m != payments::kCash && m != payments::kStoredValue)
            item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    // Must run after the receipt printer is set. If that printer is not chosen, this forces 否 even
    // when the stored printReceipt is true.
    updatePrintReceipt();
    // Changing the security fires the slot that may rewrite the port, so the stored port is set
    // after it to win.
    m_security->setCurrentText(f.security);
    m_port->setText(f.port);
    m_scalePrefix->setText(f.scale.prefix);
    m_scaleFormat->setCurrentText(ScaleCodeFormat::kindName(f.scale.kind));
    // A stored value outside 0–3 leaves no item selected, and form() then reads its data as 0.
    m_scaleDecimals->setCurrentIndex(m_scaleDecimals->findData(f.scale.decimals));
    m_autoMail->setChecked(f.autoMail);
    m_autoUpgrade->setChecked(f.autoUpgrade);
    // Both day options may be stored as 'N'.
    m_previousDay->setAutoExclusive(false);
    m_currentDay->setAutoExclusive(false);
    m_previousDay->setChecked(f.previousDay && !f.currentDay);
    m_currentDay->setChecked(f.currentDay);
    m_previousDay->setAutoExclusive(true);
    m_currentDay->setAutoExclusive(true);
    // Called directly, because setChecked to an unchanged state emits no toggled signal.
    updateEnabled();
}

void SettingsDialog::updateEnabled()
{
    for (QWidget* w : m_mailTimeControls)
        w->setEnabled(m_autoMail->isChecked());
    for (QWidget* w : m_pointControls)
        w->setEnabled(m_autoUpgrade->isChecked());
}

void SettingsDialog::updatePrintReceipt()
{
    // When no receipt printer is chosen, printing is forced to 否 and the choice is locked until a
    // printer is picked.
    const bool chosen = SettingsLogic::printerChosen(m_receiptPrinter->currentText());
    if (!chosen)
        m_printReceipt->setCurrentIndex(1);
    m_printReceipt->setEnabled(chosen);
}

SettingsForm SettingsDialog::form() const
{
    SettingsForm f;
    for (int i = 1; i <= 12; ++i)
        f.texts[i] = m_text[i]->text();
    f.smtp = m_smtp->currentText();
    f.receiptPrinter = m_receiptPrinter->currentText();
    f.reportPrinter = m_reportPrinter->currentText();
    f.paperWidth = m_paperWidth->currentData().toInt();
    f.printReceipt = m_printReceipt->currentData().toBool();
    f.landing = m_landing->currentText();
    f.autoMail = m_autoMail->isChecked();
    f.previousDay = m_previousDay->isChecked();
    f.currentDay = m_currentDay->isChecked();
    f.autoUpgrade = m_autoUpgrade->isChecked();
    f.port = m_port->text();
    f.security = m_security->currentText();
    f.scale.prefix = m_scalePrefix->text();
    f.scale.kind = m_scaleFormat->currentIndex() == 1 ? ScaleCodeFormat::Kind::Weight : ScaleCodeFormat::Kind::Price;
    f.scale.decimals = m_scaleDecimals->currentData().toInt();
    // Returns the flag read at showForm, because the password box itself is always empty then.
    f.passwordStored = m_passwordStored;
    for (int i = 0; i < m_methods->count(); ++i)
        f.paymentMethods << m_methods->item(i)->text();
    return f;
}

void SettingsDialog::accept()
{
    // If save returns false, the window stays open with what the user typed.
    if (m_logic.save(form()))
        QDialog::accept();
}

} // namespace merxa
