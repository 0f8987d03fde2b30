/*
 * Tests the settings form in two layers. SettingsLogic checks, stores and reloads a SettingsForm
 * through SettingsStore, and SettingsDialog binds the same values to named widgets. fullForm
 * passes every check; each test either breaks one part of it or saves it whole and reads the
 * stored row back. The mail password is sealed by SecretBox with a key file in the directory named
 * by MERXA_CONFIG_DIR, which init points at a temporary directory. SilentServer accepts loopback
 * connections and drops them, so a manual send fails without an outside server.
 */
#include "shell/SettingsDialog.h"
#include "shell/SettingsLogic.h"
#include "core/Clock.h"
#include "output/DailyMail.h"
#include "store/Maintenance.h"
#include "store/SecretBox.h"
#include "store/SettingsStore.h"
#include "support/ScriptedPrompt.h"
#include "support/TestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace merxa;

namespace {

// A complete, valid form with automatic mail on.
SettingsForm fullForm()
{
    // Index 0 of texts keeps its default. As the other tests read them, indexes 1 to 12 are
    // recipient, sender, user, password, send time, shop name, contact, phone, address, backup
    // folder, points rule and picture folder.
    SettingsForm f = SettingsLogic::defaultForm();
    const char* texts[13] = {nullptr, "boss@example.com", "shop@example.com", "shop", "Pa55秘密", "21:30",
                             "好又多超市", "李四", "0755-1234567", "深圳市福田区一号", "/srv/备份/", "abc",
                             "/srv/商品图片"};
    for (int i = 1; i <= 12; ++i)
        f.texts[i] = QString::fromUtf8(texts[i]);
    f.smtp = QStringLiteral("smtp.163.com");
    f.receiptPrinter = f.reportPrinter = QStringLiteral("前台打印机");
    // With automatic mail on, the mail boxes and the send time are required. emptyTextsSavedAsNone
    // turns it off to leave them empty.
    f.autoMail = true;
    f.previousDay = true;
    f.currentDay = false;
    f.autoUpgrade = false;
    f.port = QStringLiteral("465");
    f.security = QStringLiteral("SSL");
    // 58 is one of the dialog's two paper widths; a new shop shows 80.
    f.paperWidth = 58;
    return f;
}

// A loopback server that takes connections and says nothing.
class SilentServer {
public:
    SilentServer()
    {
        // a{} leaves the port at 0, so bind lets the system pick a free loopback port, which
        // getsockname reads back. On any failure m_port stays 0, and the test checks for that.
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(m_fd, 4) != 0
            || ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        ::fcntl(m_fd, F_SETFL, O_NONBLOCK);
        m_port = ntohs(a.sin_port);
    }
    ~SilentServer()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int port() const { return m_port; }
    int fd() const { return m_fd; }
    // Drops a waiting connection; false when there is none.
    bool dropOne()
    {
        // The connection is closed without a byte written, so the client meets a server that never
        // answers.
        const int c = ::accept(m_fd, nullptr, nullptr);
        if (c < 0)
            return false;
        ::close(c);
        return true;
    }

private:
    int m_fd = -1;
    int m_port = 0;
};

// Returns an empty array when the file cannot be opened; the caller treats empty as a failure.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void checksInOrder_data();
    void checksInOrder();
    void savesEveryColumn();
    void emptyTextsSavedAsNone();
    void passwordIsSealedAndNeverLoaded();
    void missingRowIsCreated();
    void manualSendFailureIsShown();
    void sendTimeIsAClockTime();
    void manualSendButtonWaitsForTheServer();
    void dialogControlsAndStates();
    void receiptSwitchAndLanding();
    void scaleCodeSettings();

private:
    QTemporaryDir m_config;
};

void TestSettings::init()
{
    // Runs before each test so SecretBox keeps its key file in this object's temporary directory;
    // passwordIsSealedAndNeverLoaded checks it lands there.
    qputenv("MERXA_CONFIG_DIR", m_config.path().toUtf8());
}

using Change = std::function<void(SettingsForm&)>;
// Registers the std::function type so each data row can carry the change it makes to the form.
Q_DECLARE_METATYPE(Change)

void TestSettings::checksInOrder_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("message");
    QTest::newRow("recipient") << Change([](SettingsForm& f) { f.texts[1].clear(); }) << "邮箱收件人不能为空。";
    QTest::newRow("sender") << Change([](SettingsForm& f) { f.texts[2].clear(); }) << "邮箱发件人不能为空。";
    QTest::newRow("user") << Change([](SettingsForm& f) { f.texts[3].clear(); }) << "邮箱用户名不能为空。";
    QTest::newRow("password") << Change([](SettingsForm& f) { f.texts[4].clear(); }) << "邮箱密码不能为空。";
    // Each bad time also clears the backup folder, so the time message wins only if time is
    // checked before folders. The empty time fails because automatic mail is on.
    for (const char* time : {"25:61", "abc", "24:00", "8:60", ""})
        QTest::newRow(time) << Change([time](SettingsForm& f) {
            f.texts[5] = QString::fromUtf8(time);
            f.texts[10].clear();
        }) << QStringLiteral("发送时间“%1”不是一天中的时间，请按“20:00”的格式输入 0:00 到 23:59 之间的时间。")
                  .arg(QString::fromUtf8(time));
    // Mail boxes are checked before folders: with the user and the backup folder both empty, only
    // the user message shows.
    QTest::newRow("mail before folders") << Change([](SettingsForm& f) {
        f.texts[3].clear();
        f.texts[10].clear();
    }) << "邮箱用户名不能为空。";
    QTest::newRow("backup") << Change([](SettingsForm& f) {
        f.texts[10].clear();
        f.texts[11].clear();
    }) << "数据库备份地址不能为空。";
    // A drive-letter path with the points rule also empty still gives the backup message. Together
    // with the next rows this fixes the order: backup, then points, then pictures.
    QTest::newRow("backup on another computer") << Change([](SettingsForm& f) {
        f.texts[10] = QStringLiteral("E:\\备份\\");
        f.texts[11].clear();
    }) << "数据库备份地址“E:\\备份\\”是另一台电脑上的写法，这台电脑上没有这个文件夹。"
          "请在“系统信息”中改为本机的文件夹，例如“备份”（数据文件夹里的备份文件夹）。";
    QTest::newRow("points") << Change([](SettingsForm& f) {
        f.texts[11].clear();
        f.texts[12].clear();
    }) << "积分换算规则不能为空。";
    QTest::newRow("pictures") << Change([](SettingsForm& f) { f.texts[12].clear(); }) << "商品图片保存地址不能为空。";
    QTest::newRow("port") << Change([](SettingsForm& f) { f.port = QStringLiteral("70000"); })
                          << "邮箱端口必须是 1 到 65535 之间的数字。";
    // The prefix must be one or two ASCII digits: empty, three digits, a letter, or a CJK numeral
    // all fail.
    for (const char* prefix : {"", "123", "2a", "二"})
        QTest::newRow(qPrintable(QStringLiteral("scale prefix ") + QString::fromUtf8(prefix)))
            << Change([prefix](SettingsForm& f) { f.scale.prefix = QString::fromUtf8(prefix); })
            << "条码秤前缀须为一位或两位数字。";
    QTest::newRow("scale decimals") << Change([](SettingsForm& f) { f.scale.decimals = 4; })
                                    << "条码秤小数位须为 0 到 3。";
}

// A refused save must show exactly one message, emit no autoMailChanged and leave the stored row
// exactly as it was.
void TestSettings::checksInOrder()
{
    QFETCH(Change, change);
    QFETCH(QString, message);
    test::TempShop shop;
    const QVariantMap before = SettingsStore(shop.db()).load();
    test::ScriptedPrompt p;
    SettingsLogic logic(shop.db(), p, Clock::system());
    QSignalSpy handed(&logic, &SettingsLogic::autoMailChanged);
    SettingsForm f = fullForm();
    change(f);
    QVERIFY(!logic.save(f));
    QCOMPARE(p.shown, QStringList{message});
    QCOMPARE(handed.count(), 0);
    QCOMPARE(SettingsStore(shop.db()).load(), before);
}

void TestSettings::savesEveryColumn()
{
    test::TempShop shop;
    test::ScriptedPrompt p;
    SettingsLogic logic(shop.db(), p, Clock::system());
    QSignalSpy handed(&logic, &SettingsLogic::autoMailChanged);
    QVERIFY(logic.save(fullForm()));
    QVERIFY(p.shown.isEmpty());
    QCOMPARE(handed.count(), 1);
    // The signal carries the auto-mail flag as Y or N and the send time, the values handed on for
    // timed sending.
    QCOMPARE(handed.at(0), (QVariantList{"Y", "21:30"}));
    const QVariantMap r = SettingsStore(shop.db()).load();
    const QList<QPair<const char*, const char*>> expect = {
        {"邮箱收件人", "boss@example.com"}, {"邮箱发件人", "shop@example.com"}, {"邮箱用户名", "shop"},
        {"发送时间", "21:30"}, {"店铺名称", "好又多超市"}, {"店铺联系人", "李四"}, {"店铺联系电话", "0755-1234567"},
        {"店铺地址", "深圳市福田区一号"}, {"数据库备份地址", "/srv/备份/"}, {"N元积一分", "abc"},
        {"商品图片位置", "/srv/商品图片/"}, {"邮箱SMTP", "smtp.163.com"}, {"小票打印机名称", "前台打印机"},
        {"报表打印机名称", "前台打印机"}, {"自动发送邮件", "Y"}, {"自动发送前天清单", "Y"},
        {"自动发送当天清单", "N"}, {"会员自动升级", "N"}, {"邮箱端口", "465"}, {"邮箱加密方式", "SSL"}};
    for (const auto& [column, value] : expect)
        QCOMPARE(r.value(QString::fromUtf8(column)).toString(), QString::fromUtf8(value));
    // The paper width is stored as a number and also read through receiptPaperWidth.
    QCOMPARE(r.value(QStringLiteral("小票纸宽")).toInt(), 58);
    QCOMPARE(SettingsStore(shop.db()).receiptPaperWidth(), 58);
    // What is saved is what the window shows next time.
    const SettingsForm back = logic.load({});
    const SettingsForm full = fullForm();
    // load takes the printers on offer, none here. Texts come back as saved, except the password
    // (index 4), which is never returned, and the picture folder, which gains a trailing slash.
    for (int i : {1, 2, 3, 5, 6, 7, 8, 9, 10, 11})
        QCOMPARE(back.texts[i], full.texts[i]);
    QCOMPARE(back.texts[12], full.texts[12] + u'/');
    QVERIFY(back.autoMail && back.previousDay && !back.currentDay && !back.autoUpgrade);
    QCOMPARE(back.security, QStringLiteral("SSL"));
    QCOMPARE(back.paperWidth, 58);
}

void TestSettings::emptyTextsSavedAsNone()
{
    // Automatic mail off: the mail boxes may stay empty.
    test::TempShop shop;
    test::ScriptedPrompt p;
    SettingsLogic logic(shop.db(), p, Clock::system());
    SettingsForm f = fullForm();
    f.autoMail = false;
    // Texts 1 to 9 are cleared. Every empty text, SMTP and printer field is then stored as 无, not
    // as an empty string.
    for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 9})
        f.texts[i].clear();
    f.smtp.clear();
    f.receiptPrinter.clear();
    f.reportPrinter.clear();
    QVERIFY(logic.save(f));
    const QVariantMap r = SettingsStore(shop.db()).load();
    for (const char* c : {"邮箱收件人", "邮箱发件人", "邮箱用户名", "邮箱密码", "发送时间", "店铺名称", "店铺联系人",
                          "店铺联系电话", "店铺地址", "邮箱SMTP", "小票打印机名称", "报表打印机名称"})
        QCOMPARE(r.value(QString::fromUtf8(c)).toString(), QStringLiteral("无"));
    QCOMPARE(r.value("自动发送邮件").toString(), QStringLiteral("N"));
}

void TestSettings::passwordIsSealedAndNeverLoaded()
{
    test::TempShop shop;
    test::ScriptedPrompt p;
    SettingsLogic logic(shop.db(), p, Clock::system());
    QVERIFY(logic.save(fullForm()));
    const QString stored = SettingsStore(shop.db()).value(QStringLiteral("邮箱密码"));
    QVERIFY(SecretBox::isSealed(stored));
    QCOMPARE(SecretBox::open(stored), QStringLiteral("Pa55秘密"));
    QCOMPARE(QFileInfo(SecretBox::keyFilePath()).absolutePath(), m_config.path());
    // 0x0077 masks every group and other bit of QFileDevice::Permissions, so the key file must be
    // readable by its owner only.
    QCOMPARE(QFile::permissions(SecretBox::keyFilePath()) & 0x0077, QFileDevice::Permissions());

    // Neither the database nor its backup holds the password in clear.
    QTemporaryDir backups;
    QString target, error;
    // A backup is taken so that its file can be searched as well; target receives the backup's
    // path.
    QVERIFY2(Maintenance(shop.db()).backup(backups.path() + u'/', QDate::currentDate(), &target, &error),
             qPrintable(error));
    // The database is closed while its raw file is read, then reopened for the rest of the test.
    shop.db().close();
    for (const QString& file : {QDir(shop.dir()).filePath(QStringLiteral("pos.mdb")), target}) {
        const QByteArray bytes = fileBytes(file);
        QVERIFY(!bytes.isEmpty());
        // Both the whole UTF-8 password and its ASCII head are searched for, so a partly clear
        // copy would also fail.
        QVERIFY(!bytes.contains(QStringLiteral("Pa55秘密").toUtf8()));
        QVERIFY(!bytes.contains(QByteArray("Pa55")));
    }
    shop.reopen();

    // The window never gets the password back; an empty box keeps it.
    const SettingsForm f = logic.load({});
    // passwordStored tells the window a password exists while its box stays empty. Saving that
    // form keeps the sealed value unchanged.
    QVERIFY(f.texts[4].isEmpty());
    QVERIFY(f.passwordStored);
    QVERIFY(logic.save(f));
    QCOMPARE(SettingsStore(shop.db()).value(QStringLiteral("邮箱密码")), stored);
    // A new password replaces it.
    SettingsForm g = f;
    g.texts[4] = QStringLiteral("new");
    QVERIFY(logic.save(g));
    QCOMPARE(SecretBox::open(SettingsStore(shop.db()).value(QStringLiteral("邮箱密码"))), QStringLiteral("new"));
}

void TestSettings::missingRowIsCreated()
{
    test::TempShop shop;
    shop.db().exec(QStringLiteral("DELETE FROM 系统设置"));
    test::ScriptedPrompt p;
    SettingsLogic logic(shop.db(), p, Clock::system());
    // With no settings row, load fills in defaults and puts the first printer offered in both
    // printer fields; save then creates exactly one row.
    const SettingsForm f = logic.load({QStringLiteral("打印机甲"), QStringLiteral("打印机乙")});
    QCOMPARE(f.texts[5], QStringLiteral("20:00"));
    QCOMPARE(f.texts[11], QStringLiteral("1"));
    QCOMPARE(f.smtp, QStringLiteral("smtp.qq.com"));
    QCOMPARE(f.receiptPrinter, QStringLiteral("打印机甲"));
    QCOMPARE(f.reportPrinter, QStringLiteral("打印机甲"));
    QVERIFY(!f.autoMail && f.currentDay && !f.previousDay && f.autoUpgrade);
    QVERIFY(logic.save(f));
    QCOMPARE(test::count(shop.db(), QStringLiteral("系统设置")), 1);
    QCOMPARE(SettingsStore(shop.db()).value(QStringLiteral("报表打印机名称")), QStringLiteral("打印机甲"));
}

void TestSettings::manualSendFailureIsShown()
{
    test::TempShop shop;
    SettingsStore(shop.db()).update({{"邮箱SMTP", "127.0.0.1"}, {"邮箱端口", "1"}});
    test::ScriptedPrompt p;
    SettingsLogic logic(shop.db(), p, Clock::system());
    // The general failure message is followed, after a newline, by the text for the specific
    // MailFailure.
    QVERIFY(!logic.sendNow());
    // After the message: which failure it was.
    QCOMPARE(p.shown, QStringList{QStringLiteral("发送邮件有误，检查计算机是否联网，或账号设置是否正确。\n") +
                                  mailFailureText(MailFailure::NoServer)});

    // A password sealed on another computer: type it again.
    SettingsStore(shop.db()).update({{"邮箱密码", "sealed1:AAAA"}});
    p.shown.clear();
    // This time the stored password cannot be opened by SecretBox here, and the test expects the
    // PasswordSealed text.
    QVERIFY(!logic.sendNow());
    QCOMPARE(p.shown, QStringList{QStringLiteral("发送邮件有误，检查计算机是否联网，或账号设置是否正确。\n") +
                                  mailFailureText(MailFailure::PasswordSealed)});
}

void TestSettings::sendTimeIsAClockTime()
{
    test::TempShop shop;
    test::ScriptedPrompt p;
    SettingsLogic logic(shop.db(), p, Clock::system());
    QSignalSpy handed(&logic, &SettingsLogic::autoMailChanged);
    // Typed times are normalised: the hour gets a leading zero, surrounding blanks go, and a
    // full-width colon is accepted, e.g. " 9：05 " is stored as 09:05.
    const QList<QPair<QString, QString>> accepted = {{"8:00", "08:00"}, {" 9：05 ", "09:05"}, {"23:59", "23:59"},
                                                     {"0:00", "00:00"}};
    for (const auto& [typed, stored] : accepted) {
        SettingsForm f = fullForm();
        f.texts[5] = typed;
        QVERIFY2(logic.save(f), qPrintable(typed));
        QCOMPARE(SettingsStore(shop.db()).value("发送时间"), stored);
        // The signal carries the normalised time, not the typed one.
        QCOMPARE(handed.last().at(1).toString(), stored);
    }
    QVERIFY(p.shown.isEmpty());
    // No automatic mail: the time may stay empty.
    SettingsForm f = fullForm();
    f.autoMail = false;
    f.texts[5].clear();
    QVERIFY(logic.save(f));
    QCOMPARE(SettingsStore(shop.db()).value("发送时间"), QStringLiteral("无"));
}

void TestSettings::manualSendButtonWaitsForTheServer()
{
    // The server is created first, so its chosen port can be written into the settings before the
    // dialog loads them.
    SilentServer server;
    QVERIFY(server.port() > 0);
    test::TempShop shop;
    SettingsStore(shop.db()).update({{"邮箱SMTP", "127.0.0.1"}, {"邮箱端口", QString::number(server.port())}});
    const QStringList printers;
    test::ScriptedPrompt p;
    SettingsDialog dlg(shop.db(), p, Clock::system(), nullptr, &printers);
    auto* send = dlg.findChild<QPushButton*>(QStringLiteral("cmdSend"));
    // Each connection the sending opens is looked at, then dropped.
    int dropped = 0;
    bool enabledWhileSending = true;
    // The notifier fires only when the event loop runs while a connection waits. dropped > 0 after
    // click() shows the send keeps events flowing, and each callback samples the button at that
    // moment.
    QSocketNotifier incoming(server.fd(), QSocketNotifier::Read);
    connect(&incoming, &QSocketNotifier::activated, this, [&] {
        const bool enabled = send->isEnabled();
        if (server.dropOne()) {
            ++dropped;
            enabledWhileSending = enabledWhileSending && enabled;
        }
    });
    send->click();
    // At least one connection arrived while the button was disabled. It is enabled again
    // afterwards, and one failure message was shown.
    QVERIFY(dropped > 0);
    QVERIFY(!enabledWhileSending);
    QVERIFY(send->isEnabled());
    QCOMPARE(p.shown.size(), 1);
    QVERIFY2(p.shown.first().startsWith(QStringLiteral("发送邮件有误，检查计算机是否联网，或账号设置是否正确。")),
             qPrintable(p.shown.first()));
}

void TestSettings::dialogControlsAndStates()
{
    test::TempShop shop;
    const QStringList printers{QStringLiteral("打印机甲"), QStringLiteral("打印机乙")};
    test::ScriptedPrompt prompt;
    SettingsDialog dlg(shop.db(), prompt, Clock::system(), nullptr, &printers);
    QCOMPARE(dlg.objectName(), QStringLiteral("frmSys"));
    QCOMPARE(dlg.windowTitle(), QStringLiteral("系统设置"));
    for (int i = 1; i <= 12; ++i)
        QVERIFY(dlg.findChild<QLineEdit*>(QStringLiteral("Text1_%1").arg(i)));
    auto text = [&](int i) { return dlg.findChild<QLineEdit*>(QStringLiteral("Text1_%1").arg(i)); };
    QCOMPARE(text(4)->echoMode(), QLineEdit::Password);
    // With no saved settings: send time 20:00, four SMTP choices with the first selected, one
    // entry per printer given, port 25.
    QCOMPARE(text(5)->text(), QStringLiteral("20:00"));
    auto* smtp = dlg.findChild<QComboBox*>(QStringLiteral("Combo1"));
    QVERIFY(smtp->isEditable());
    QCOMPARE(smtp->count(), 4);
    QCOMPARE(smtp->currentText(), QStringLiteral("smtp.qq.com"));
    QCOMPARE(dlg.findChild<QComboBox*>(QStringLiteral("Combo3"))->count(), 2);
    QCOMPARE(dlg.findChild<QLineEdit*>(QStringLiteral("txtPort"))->text(), QStringLiteral("25"));
    QStringList labels;
    for (const QLabel* l : dlg.findChildren<QLabel*>())
        labels << l->text();
    for (const char* l : {"收件人:", "发件人:", "用户名:", "密码:", "SMTP:", "发送时间", "(格式: 20:00)", "店铺名称:",
                          "    联系人:", "联系电话:", "店铺地址:", "消费", "元积1分", "小票打印机:", "报表打印机:"})
        QVERIFY2(labels.contains(QString::fromUtf8(l)), l);

    auto* check1 = dlg.findChild<QCheckBox*>(QStringLiteral("Check1"));
    auto* check2 = dlg.findChild<QCheckBox*>(QStringLiteral("Check2"));
    auto* option1 = dlg.findChild<QRadioButton*>(QStringLiteral("Option1"));
    auto* option2 = dlg.findChild<QRadioButton*>(QStringLiteral("Option2"));
    // Check1 follows automatic mail and unlocks the send time and both options. Check2 follows
    // member auto-upgrade, which the saved N below confirms, and disables text 11 when cleared.
    QVERIFY(!check1->isChecked() && check2->isChecked() && option2->isChecked() && !option1->isChecked());
    QVERIFY(!text(5)->isEnabled() && !option1->isEnabled() && !option2->isEnabled());
    QVERIFY(text(11)->isEnabled());
    check1->setChecked(true);
    QVERIFY(text(5)->isEnabled() && option1->isEnabled() && option2->isEnabled());
    check2->setChecked(false);
    QVERIFY(!text(11)->isEnabled());
    check1->setChecked(false);

    // A usual port follows the security choice.
    dlg.findChild<QComboBox*>(QStringLiteral("cboSecurity"))->setCurrentText(QStringLiteral("SSL"));
    QCOMPARE(dlg.findChild<QLineEdit*>(QStringLiteral("txtPort"))->text(), QStringLiteral("465"));

    // The receipt paper: 80 mm unless 58 mm is chosen.
    auto* paper = dlg.findChild<QComboBox*>(QStringLiteral("cboPaperWidth"));
    QVERIFY(paper && !paper->isEditable());
    QCOMPARE(paper->count(), 2);
    QCOMPARE(paper->itemText(0), QStringLiteral("58mm"));
    QCOMPARE(paper->currentText(), QStringLiteral("80mm"));
    QCOMPARE(SettingsStore(shop.db()).receiptPaperWidth(), 80);
    paper->setCurrentText(QStringLiteral("58mm"));

    // 确定 saves, hands the timer values on and closes.
    QSignalSpy handed(&dlg, &SettingsDialog::autoMailChanged);
    text(12)->setText(QStringLiteral("/srv/图片"));
    // Check1 was cleared again, so the signal's flag is N. The picture folder is saved with a
    // trailing slash, and the port chosen through SSL is stored.
    dlg.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(handed.count(), 1);
    QCOMPARE(handed.at(0).at(0).toString(), QStringLiteral("N"));
    QCOMPARE(SettingsStore(shop.db()).value(QStringLiteral("商品图片位置")), QStringLiteral("/srv/图片/"));
    QCOMPARE(SettingsStore(shop.db()).value(QStringLiteral("会员自动升级")), QStringLiteral("N"));
    QCOMPARE(SettingsStore(shop.db()).value(QStringLiteral("邮箱端口")), QStringLiteral("465"));
    QCOMPARE(SettingsStore(shop.db()).receiptPaperWidth(), 58);
    // A new dialog reads the saved width back as 58mm.
    SettingsDialog again(shop.db(), prompt, Clock::system(), nullptr, &printers);
    QCOMPARE(again.findChild<QComboBox*>(QStringLiteral("cboPaperWidth"))->currentText(), QStringLiteral("58mm"));
}

// 打印小票 is 是 only with a receipt printer chosen, in the logic and in
// the window; 登录后打开 is one of its two choices.
void TestSettings::receiptSwitchAndLanding()
{
    test::TempShop shop;
    test::ScriptedPrompt p;
    SettingsLogic logic(shop.db(), p, Clock::system());
    // A new shop prints no receipt and opens 商品信息 after login.
    QCOMPARE(logic.load({}).printReceipt, false);
    QCOMPARE(logic.load({}).landing, QStringLiteral("商品信息"));
    SettingsForm f = fullForm();
    f.printReceipt = true;
    f.landing = QStringLiteral("前台零售");
    QVERIFY(logic.save(f));
    QCOMPARE(SettingsStore(shop.db()).value("打印小票"), QStringLiteral("Y"));
    QCOMPARE(SettingsStore(shop.db()).value("登录后打开"), QStringLiteral("前台零售"));
    QVERIFY(logic.load({}).printReceipt);
    QCOMPARE(logic.load({}).landing, QStringLiteral("前台零售"));
    // With the receipt printer cleared, 打印小票 is stored as N even though printReceipt is still
    // true. A landing value that is neither choice is stored as 商品信息.
    f.receiptPrinter.clear();
    f.landing = QStringLiteral("别处");
    QVERIFY(logic.save(f));
    QCOMPARE(SettingsStore(shop.db()).value("打印小票"), QStringLiteral("N"));
    QCOMPARE(SettingsStore(shop.db()).value("登录后打开"), QStringLiteral("商品信息"));

    const QStringList printers{QStringLiteral("前台打印机")};
    SettingsDialog d(shop.db(), p, Clock::system(), nullptr, &printers);
    auto* printer = d.findChild<QComboBox*>("Combo2");
    auto* receipt = d.findChild<QComboBox*>("cboPrintReceipt");
    QCOMPARE(d.findChild<QComboBox*>("cboLanding")->count(), 2);
    // An empty printer box disables the receipt switch and sets it to 否; choosing a printer
    // enables it again.
    printer->setCurrentText(QString());
    QVERIFY(!receipt->isEnabled());
    QCOMPARE(receipt->currentText(), QStringLiteral("否"));
    printer->setCurrentText(QStringLiteral("前台打印机"));
    QVERIFY(receipt->isEnabled());
    receipt->setCurrentText(QStringLiteral("是"));
    QVERIFY(d.form().printReceipt);
}

// A new shop reads "2", amounts to two places; what is saved loads back,
// the dialog shows it, and an older value the program cannot read takes
// its default.
void TestSettings::scaleCodeSettings()
{
    test::TempShop shop;
    test::ScriptedPrompt p;
    SettingsLogic logic(shop.db(), p, Clock::system());
    const ScaleCodeFormat first = logic.load({}).scale;
    QCOMPARE(first.prefix, QStringLiteral("2"));
    QCOMPARE(first.kind, ScaleCodeFormat::Kind::Price);
    QCOMPARE(first.decimals, 2);

    SettingsForm f = fullForm();
    // The prefix with blanks is stored trimmed as 21, the kind as its text and the decimals as a
    // number.
    f.scale = {QStringLiteral(" 21 "), ScaleCodeFormat::Kind::Weight, 3};
    QVERIFY(logic.save(f));
    const QVariantMap r = SettingsStore(shop.db()).load();
    QCOMPARE(r.value(QStringLiteral("条码秤前缀")).toString(), QStringLiteral("21"));
    QCOMPARE(r.value(QStringLiteral("条码秤格式")).toString(), QStringLiteral("重量"));
    QCOMPARE(r.value(QStringLiteral("条码秤小数位")).toInt(), 3);
    QCOMPARE(ScaleCodeFormat::load(shop.db()).kind, ScaleCodeFormat::Kind::Weight);

    const QStringList printers;
    SettingsDialog dialog(shop.db(), p, Clock::system(), nullptr, &printers);
    QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("txtScalePrefix"))->text(), QStringLiteral("21"));
    QCOMPARE(dialog.findChild<QComboBox*>(QStringLiteral("cboScaleFormat"))->currentText(), QStringLiteral("重量"));
    QCOMPARE(dialog.findChild<QComboBox*>(QStringLiteral("cboScaleDecimals"))->currentText(), QStringLiteral("3"));
    QCOMPARE(dialog.form().scale.prefix, QStringLiteral("21"));

    // Values that cannot be read, here a letter prefix, an unknown kind and 9 decimals, each fall
    // back to their default: prefix 2, price, two decimals.
    SettingsStore(shop.db()).update({{QStringLiteral("条码秤前缀"), QStringLiteral("x")},
                                     {QStringLiteral("条码秤格式"), QStringLiteral("?")},
                                     {QStringLiteral("条码秤小数位"), 9}});
    const ScaleCodeFormat odd = ScaleCodeFormat::load(shop.db());
    QCOMPARE(odd.prefix, QStringLiteral("2"));
    QCOMPARE(odd.kind, ScaleCodeFormat::Kind::Price);
    QCOMPARE(odd.decimals, 2);
}

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
