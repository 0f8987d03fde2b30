/*
 * Tests the daily sales mail: which day is reported, how numbers are written, the per-channel
 * totals, the mail body and attached sales list, and sending through a loopback SMTP server. The
 * server and the mail reader are Python scripts found in the directory named by
 * MERXA_TEST_SCRIPTS. fillDay writes one day's lines across the retail, wholesale and delivery
 * detail tables, and the totals, list and send tests all read that data. init points
 * MERXA_CONFIG_DIR at a temporary directory before every test.
 */
#include "output/DailyMail.h"
#include "reports/SalesMail.h"
#include "store/SecretBox.h"
#include "store/SettingsStore.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <optional>

using namespace merxa;

namespace {

// Most of fillDay's lines fall on this day, and the totals and list below are all taken for it.
const QString kDay = QStringLiteral("2026-03-05");

QString script(const char* name)
{
    return qEnvironmentVariable("MERXA_TEST_SCRIPTS") + u'/' + QString::fromUtf8(name);
}

void addLine(Database& db, const char* table, const QString& number, const QString& date, double qty, double amount,
             const char* held = "N", const char* state = nullptr)
{
    QVariantMap v{{"单号", number},
                  {"日期", date},
                  {"经手人", "小王"},
                  {"商品编号", " 6901 "},
                  {"商品名称", "可乐"},
                  {"商品类别", "饮料"},
                  {"商品规格", "330ml"},
                  {"商品单位", "罐"},
                  {"商品品牌", "可口"},
                  {"数量", qty},
                  {"折扣", 1},
                  {"折后单价", amount / qty},
                  {"金额", amount},
                  {"成本价", 1.5},
                  {"成本金额", 1.5 * qty},
                  {"利润额", amount - 1.5 * qty},
                  {"挂单", held}};
    // The wholesale table takes its list price in 原价, while the other tables use 吊牌价; both are set
    // to 3.
    v.insert(QString::fromUtf8(table) == QStringLiteral("批发单明细") ? "原价" : "吊牌价", 3);
    // A 流程 value is written only when one is given, which only the delivery lines in fillDay do.
    if (state)
        v.insert("流程", state);
    db.insert(QString::fromUtf8(table), v);
}

// One day's sales: two half-unit retail lines, a held retail line, another
// day's line, two wholesale lines (1.5 and 1), a finished and an open delivery.
void fillDay(Database& db)
{
    addLine(db, "零售单明细", "LSD00000001", kDay, 0.5, 1.5);
    addLine(db, "零售单明细", "LSD00000001", kDay, 0.5, 1.25);
    addLine(db, "零售单明细", "LSD00000002", kDay, 7, 21, "Y");
    addLine(db, "零售单明细", "LSD00000003", QStringLiteral("2026-03-04"), 9, 27);
    addLine(db, "批发单明细", "PFD00000001", kDay, 1.5, 4.5);
    addLine(db, "批发单明细", "PFD00000001", kDay, 1, 3);
    addLine(db, "配送单明细", "PSD00000001", kDay, 2, 6, "N", "交易完成");
    addLine(db, "配送单明细", "PSD00000002", kDay, 5, 15, "N", "配送中");
}

// A loopback SMTP server that requires a login.
class MailServer {
public:
    // certificate, key: PEM files of a certificate to offer STARTTLS with.
    MailServer(const QString& user, const QString& password, const QStringList& certificateAndKey = {})
    {
        // The script receives the mail directory, the login and an optional certificate and key.
        // It prints its port as its first line. If nothing arrives within 30 seconds the port
        // stays 0, which each test checks with port() > 0.
        m_proc.start(QStringLiteral("/usr/bin/python3"),
                     QStringList{script("smtp_server.py"), m_dir.path(), user, password} + certificateAndKey);
        if (m_proc.waitForReadyRead(30000))
            m_port = m_proc.readLine().trimmed().toInt();
    }
    ~MailServer()
    {
        // Closes the script's input, then waits up to ten seconds before killing it.
        m_proc.closeWriteChannel();
        if (!m_proc.waitForFinished(10000))
            m_proc.kill();
    }
    int port() const { return m_port; }
    // Stored messages are numbered from 1 in the temporary directory.
    QString mailFile(int n) const { return m_dir.filePath(QStringLiteral("mail%1.eml").arg(n)); }

private:
    QTemporaryDir m_dir;
    QProcess m_proc;
    int m_port = 0;
};

// Runs the reader script on a stored message and parses its output. If the output is not a JSON
// object, the result is an empty object.
QJsonObject readMail(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {script("read_mail.py"), path});
    p.waitForFinished(60000);
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

} // namespace

class TestDailyMail : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void reportDay_data();
    void reportDay();
    void plainNumbers_data();
    void plainNumbers();
    void totalsCountPostedSalesOnly();
    void bodyAndSalesList();
    void sendsThroughServerWithLogin();
    void failuresReturnFalse();

private:
    // This directory lives as long as the test object, so every init points the config at the same
    // place.
    QTemporaryDir m_config;
};

void TestDailyMail::init()
{
    qputenv("MERXA_CONFIG_DIR", m_config.path().toUtf8());
}

// With the current-day flag the given day itself is reported, and with the previous-day flag the
// day before, even across a month boundary. When both are set the current day wins, and with
// neither the result is an empty string.
void TestDailyMail::reportDay_data()
{
    QTest::addColumn<bool>("previous");
    QTest::addColumn<bool>("current");
    QTest::addColumn<QString>("date");
    QTest::newRow("current") << false << true << "2026-03-01";
    QTest::newRow("previous, across a month") << true << false << "2026-02-28";
    QTest::newRow("both: current wins") << true << true << "2026-03-01";
    QTest::newRow("neither") << false << false << "";
}

void TestDailyMail::reportDay()
{
    QFETCH(bool, previous);
    QFETCH(bool, current);
    QFETCH(QString, date);
    MailSettings s;
    s.previousDay = previous;
    s.currentDay = current;
    QCOMPARE(reportDate(s, QDate(2026, 3, 1)), date);
}

// Numbers print without trailing zeros or an exponent. 0.1 + 0.2 prints as "0.3", and negative
// zero prints as "0".
void TestDailyMail::plainNumbers_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 3.0 << "3";
    QTest::newRow("half") << 0.5 << "0.5";
    QTest::newRow("float sum") << 0.1 + 0.2 << "0.3";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("negative") << -12.35 << "-12.35";
    QTest::newRow("large") << 1e16 << "10000000000000000";
    QTest::newRow("small") << 0.00001 << "0.00001";
}

void TestDailyMail::plainNumbers()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(plainNumber(value), text);
}

void TestDailyMail::totalsCountPostedSalesOnly()
{
    test::TempShop shop;
    fillDay(shop.db());
    const QList<ChannelTotal> t = channelTotals(shop.db(), kDay);
    QCOMPARE(t.size(), 3);
    QCOMPARE(t[0].channel, QStringLiteral("零售"));
    // The held line and the other day's line are left out. Amount is 1.5 + 1.25 = 2.75, and cost
    // is 0.75 + 0.75 = 1.5.
    QCOMPARE(t[0].quantity, 0.0); // 0.5 rounds to 0 at each step
    QCOMPARE(t[0].amount, 2.75);
    QCOMPARE(t[0].cost, 1.5);
    QCOMPARE(t[1].channel, QStringLiteral("批发销售"));
    QCOMPARE(t[1].quantity, 3.0); // 1.5 -> 2, + 1 -> 3
    QCOMPARE(t[1].amount, 7.5);
    QCOMPARE(t[2].channel, QStringLiteral("配送"));
    // Only the delivery marked 交易完成 counts: quantity 2, and profit 6 - 3 = 3.
    QCOMPARE(t[2].quantity, 2.0); // the open delivery is not counted
    QCOMPARE(t[2].profit, 3.0);
    // A day without sales has zero totals.
    for (const ChannelTotal& z : channelTotals(shop.db(), QStringLiteral("2026-01-01")))
        QCOMPARE(z.quantity + z.amount + z.cost + z.profit, 0.0);

    // Returns take their goods back out of the day's sales.
    addLine(shop.db(), "零售单明细", "LSTD00000001", kDay, 2, 6);
    addLine(shop.db(), "批发单明细", "PFTD00000001", kDay, 1, 3);
    shop.db().exec(QStringLiteral("UPDATE 零售单明细 SET 分类='零售退货' WHERE 单号='LSTD00000001'"));
    shop.db().exec(QStringLiteral("UPDATE 批发单明细 SET 分类='批发退货' WHERE 单号='PFTD00000001'"));
    const QList<ChannelTotal> r = channelTotals(shop.db(), kDay);
    QCOMPARE(r[0].quantity, -2.0);
    QCOMPARE(r[0].amount, 2.75 - 6);
    QCOMPARE(r[0].cost, 1.5 - 3);
    QCOMPARE(r[0].profit, 1.25 - 3);
    QCOMPARE(r[1].quantity, 2.0);
    QCOMPARE(r[1].amount, 4.5);
    QCOMPARE(r[2].quantity, 2.0);
}

void TestDailyMail::bodyAndSalesList()
{
    test::TempShop shop;
    fillDay(shop.db());
    QCOMPARE(mailSubject(kDay), QStringLiteral("2026-03-05销售数据"));
    // The body is one header line carrying the day and time, a blank line, then tab-separated
    // columns with CRLF line ends. The wholesale cost 3.75 is 1.5 for each of its 2.5 units.
    QCOMPARE(mailBody(kDay, QTime(20, 0, 5), channelTotals(shop.db(), kDay)),
             QStringLiteral("-------------------------2026-03-05 20:00:05销售数据---------------------------\r\n"
                            "\r\n"
                            "销售方式\t销售数量\t销售金额\t成本金额\t利润额\r\n"
                            "零售\t0\t2.75\t1.5\t1.25\r\n"
                            "批发销售\t3\t7.5\t3.75\t3.75\r\n"
                            "配送\t2\t6\t3\t3\r\n"));
    const QString head = QStringLiteral("单号\t日期\t商品编号\t商品名称\t商品类别\t商品规格\t商品单位\t商品品牌\t数量\t");
    const QString tail = QStringLiteral("\t折扣\t折后单价\t金额\t成本价\t成本金额\t利润额\r\n");
    const QString line = QStringLiteral("\t2026-03-05\t6901\t可乐\t饮料\t330ml\t罐\t可口\t");
    // Tables are listed in the order retail, delivery, wholesale, each with its own price heading.
    // Held lines and lines from other days are left out, but the open delivery is listed, unlike
    // in the totals. The item code appears trimmed, quantities are written plainly, and money has
    // two decimals.
    QCOMPARE(salesListText(shop.db(), kDay),
             QStringLiteral("\r\n2026-03-05 销售清单\r\n\r\n\r\n") + QStringLiteral("零售单明细：\r\n\r\n") + head
                 + QStringLiteral("吊牌价") + tail + QStringLiteral("LSD00000001") + line
                 + QStringLiteral("0.5\t3.00\t1.00\t3.00\t1.50\t1.50\t0.75\t0.75\r\n") + QStringLiteral("LSD00000001")
                 + line + QStringLiteral("0.5\t3.00\t1.00\t2.50\t1.25\t1.50\t0.75\t0.50\r\n")
                 + QStringLiteral("\r\n配送单明细：\r\n\r\n") + head + QStringLiteral("吊牌价") + tail
                 + QStringLiteral("PSD00000001") + line + QStringLiteral("2\t3.00\t1.00\t3.00\t6.00\t1.50\t3.00\t3.00\r\n")
                 + QStringLiteral("PSD00000002") + line
                 + QStringLiteral("5\t3.00\t1.00\t3.00\t15.00\t1.50\t7.50\t7.50\r\n")
                 + QStringLiteral("\r\n批发单明细：\r\n\r\n") + head + QStringLiteral("原价") + tail
                 + QStringLiteral("PFD00000001") + line + QStringLiteral("1.5\t3.00\t1.00\t3.00\t4.50\t1.50\t2.25\t2.25\r\n")
                 + QStringLiteral("PFD00000001") + line + QStringLiteral("1\t3.00\t1.00\t3.00\t3.00\t1.50\t1.50\t1.50\r\n"));
}

void TestDailyMail::sendsThroughServerWithLogin()
{
    // The password includes non-ASCII characters and is stored sealed by SecretBox::seal.
    MailServer server(QStringLiteral("shop"), QStringLiteral("秘密pw"));
    QVERIFY(server.port() > 0);
    test::TempShop shop;
    fillDay(shop.db());
    SettingsStore(shop.db()).update({{"邮箱收件人", "boss@example.com"},
                                     {"邮箱发件人", "shop@example.com"},
                                     {"邮箱用户名", "shop"},
                                     {"邮箱密码", SecretBox::seal(QStringLiteral("秘密pw"))},
                                     {"邮箱SMTP", "127.0.0.1"},
                                     {"邮箱端口", QString::number(server.port())},
                                     {"邮箱加密方式", "无"},
                                     {"自动发送当天清单", "Y"}});
    // A fixed send time lets the test check the Date header and the body exactly.
    const QDateTime now(QDate(2026, 3, 5), QTime(20, 0, 5));
    QString error;
    QVERIFY2(SendEMail(shop.db(), now, &error), qPrintable(error));
    // The server keeps the message before it says it took it.
    QVERIFY(QFile::exists(server.mailFile(1)));
    const QJsonObject mail = readMail(server.mailFile(1));
    QCOMPARE(mail.value("Subject").toString(), QStringLiteral("2026-03-05销售数据"));
    QCOMPARE(mail.value("From").toString(), QStringLiteral("shop@example.com"));
    QCOMPARE(mail.value("To").toString(), QStringLiteral("boss@example.com"));
    QVERIFY(mail.value("Date").toString().contains(QStringLiteral("Mar 2026 20:00:05")));
    QVERIFY(mail.value("Message-ID").toString().endsWith(QStringLiteral("@example.com>")));
    QCOMPARE(mail.value("body").toString(), mailBody(kDay, now.time(), channelTotals(shop.db(), kDay)));
    QCOMPARE(mail.value("attachment_name").toString(), QStringLiteral("st.txt"));
    // The attached sales list is also written as st.txt in the shop directory. Its bytes must
    // equal the UTF-8 list text and the decoded attachment.
    QFile st(QDir(shop.dir()).filePath(QStringLiteral("st.txt")));
    QVERIFY(st.open(QIODevice::ReadOnly));
    const QByteArray written = st.readAll();
    QCOMPARE(written, salesListText(shop.db(), kDay).toUtf8());
    QCOMPARE(QByteArray::fromBase64(mail.value("attachment").toString().toLatin1()), written);
    // The raw message carries the subject encoded, never as raw UTF-8.
    QFile raw(server.mailFile(1));
    QVERIFY(raw.open(QIODevice::ReadOnly));
    QVERIFY(raw.readAll().contains("Subject: =?UTF-8?B?"));
}

void TestDailyMail::failuresReturnFalse()
{
    MailServer server(QStringLiteral("shop"), QStringLiteral("right"));
    QVERIFY(server.port() > 0);
    test::TempShop shop;
    const QVariantMap account{{"邮箱收件人", "boss@example.com"},
                              {"邮箱发件人", "shop@example.com"},
                              {"邮箱用户名", "shop"},
                              {"邮箱SMTP", "127.0.0.1"},
                              {"邮箱端口", QString::number(server.port())},
                              {"自动发送当天清单", "Y"}};
    // The base account has no password and no encryption. Each case's change stacks on the ones
    // before it, so the cases depend on their order: later cases restore the password, the day
    // flag or the port that an earlier case changed.
    SettingsStore(shop.db()).update(account);
    struct Case {
        const char* what;
        QVariantMap change;
        // An empty optional means only that the send must fail, without requiring a particular
        // failure kind.
        std::optional<MailFailure> failure; // which failure it is, where that is certain
    };
    const Case cases[] = {
        {"wrong password", {{"邮箱密码", SecretBox::seal(QStringLiteral("wrong"))}}, MailFailure::LoginRefused},
        {"no password", {{"邮箱密码", "无"}}, {}},
        {"no day chosen", {{"邮箱密码", SecretBox::seal(QStringLiteral("right"))}, {"自动发送当天清单", "N"}},
         MailFailure::Other},
        {"nobody listening", {{"自动发送当天清单", "Y"}, {"邮箱端口", "1"}}, MailFailure::NoServer},
        {"sealed with another key", {{"邮箱端口", QString::number(server.port())}, {"邮箱密码", "sealed1:AAAA"}},
         MailFailure::PasswordSealed},
    };
    for (const Case& c : cases) {
        SettingsStore(shop.db()).update(c.change);
        QString error;
        MailFailure failure = MailFailure::None;
        QVERIFY2(!SendEMail(shop.db(), QDateTime::currentDateTime(), &error, &failure), c.what);
        QVERIFY2(!error.isEmpty(), c.what);
        QVERIFY2(failure != MailFailure::None, c.what);
        if (c.failure)
            QVERIFY2(failure == *c.failure, c.what);
    }
    // A refused message is never kept by the server.
    QVERIFY(!QFile::exists(server.mailFile(1)));

    // A server whose certificate nobody vouches for.
    QTemporaryDir certs;
    const QString cert = certs.filePath("cert.pem"), key = certs.filePath("key.pem");
    // Generates a one-day self-signed certificate for the loopback address. The STARTTLS handshake
    // cannot verify it, so the send fails as CertificateUntrusted.
    QCOMPARE(QProcess::execute("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj",
                                           "/CN=127.0.0.1", "-keyout", key, "-out", cert}),
             0);
    MailServer tlsServer(QStringLiteral("shop"), QStringLiteral("right"), {cert, key});
    QVERIFY(tlsServer.port() > 0);
    SettingsStore(shop.db()).update({{"邮箱端口", QString::number(tlsServer.port())},
                                     {"邮箱加密方式", "STARTTLS"},
                                     {"邮箱密码", SecretBox::seal(QStringLiteral("right"))}});
    QString error;
    MailFailure failure = MailFailure::None;
    QVERIFY(!SendEMail(shop.db(), QDateTime::currentDateTime(), &error, &failure));
    QVERIFY2(failure == MailFailure::CertificateUntrusted, qPrintable(error));
    QVERIFY(!QFile::exists(tlsServer.mailFile(1)));
    // The Other failure has no text of its own, while the certificate failure's text mentions 证书.
    QVERIFY(mailFailureText(MailFailure::Other).isEmpty());
    QVERIFY(mailFailureText(MailFailure::CertificateUntrusted).contains(QStringLiteral("证书")));
}

QTEST_GUILESS_MAIN(TestDailyMail)
#include "tst_dailymail.moc"
