// The customer display: the pole display's bytes, decoded back from a
// pseudo-terminal as a sale goes through the till (a scan, F8, the posted
// sale), and a display that is missing or stuck never holding up a sale.
#include "core/Session.h"
#include "devices/CustomerDisplay.h"
#include "frontdesk/RetailSale.h"
#include "frontdesk/TillDisplayFeed.h"
#include "support/ScriptedPrompt.h"
#include "support/ShopData.h"
#include "support/TestSupport.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace merxa;
using namespace merxa::test;
using poledisplay::Command;
using poledisplay::Lamp;

class TestCustomerDisplay : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void commandsRoundTrip_data();
    void commandsRoundTrip();
    void saleAsTheCustomerSeesIt();
    void missingDisplayNeverStopsTheSale();
    void stuckDisplayGivesUp();
    void settingsStayWithTheTill();
};

namespace {

Command lamp(char c) { return Command{Command::Lamp, QString(QChar(c))}; }
Command figure(const char* f) { return Command{Command::Figure, QString::fromLatin1(f)}; }

// A pseudo-terminal: the display writes to its device, the test reads the
// other side.
struct Pty {
    int master = -1, slave = -1;
    QString device;
    Pty()
    {
        char name[128] = {};
        if (::openpty(&master, &slave, name, nullptr, nullptr) == 0)
            device = QString::fromLocal8Bit(name);
        ::fcntl(master, F_SETFL, O_NONBLOCK);
    }
    ~Pty()
    {
        ::close(master);
        ::close(slave);
    }
    // Everything written so far, decoded.
    QList<Command> read()
    {
        QByteArray all;
        char buf[4096];
        for (;;) {
            const ssize_t n = ::read(master, buf, sizeof buf);
            if (n <= 0)
                break;
            all.append(buf, n);
        }
        return poledisplay::decode(all);
    }
};

void waitFor(CustomerDisplay& d)
{
    d.flush();
    QCoreApplication::processEvents(); // the status comes back queued
}

} // namespace

void TestCustomerDisplay::commandsRoundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<Command>>("commands");
    QTest::addColumn<QByteArray>("raw");
    QTest::newRow("price") << poledisplay::show(Lamp::Price, Decimal(12.5)) << QList<Command>{lamp('1'), figure("12.50")}
                           << QByteArray("\x1bs1\x1bQA12.50\r");
    QTest::newRow("change of a return") << poledisplay::show(Lamp::Change, Decimal(-3.005))
                                        << QList<Command>{lamp('4'), figure("-3.01")}
                                        << QByteArray("\x1bs4\x1bQA-3.01\r");
    QTest::newRow("welcome in Chinese")
        << poledisplay::welcome(QStringLiteral("欢迎光临"))
        << QList<Command>{{Command::Reset, {}}, {Command::Clear, {}}, lamp('0'), {Command::Text, QStringLiteral("欢迎光临")}}
        << QByteArray("\x1b@\x0c\x1bs0\x1bQB\xbb\xb6\xd3\xad\xb9\xe2\xc1\xd9\r");
    QTest::newRow("no welcome line") << poledisplay::welcome(QStringLiteral("  "))
                                     << QList<Command>{{Command::Reset, {}}, {Command::Clear, {}}, lamp('0')}
                                     << QByteArray("\x1b@\x0c\x1bs0");
    // A CR inside the text would end the line early.
    QTest::newRow("control bytes in the text") << poledisplay::text(QStringLiteral("A\rB"))
                                               << QList<Command>{{Command::Text, QStringLiteral("A B")}}
                                               << QByteArray("\x1bQBA B\r");
}

void TestCustomerDisplay::commandsRoundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<Command>, commands);
    QFETCH(QByteArray, raw);
    QCOMPARE(bytes, raw);
    QCOMPARE(poledisplay::decode(bytes), commands);
    // Split anywhere, the rest waits for the next read.
    for (int cut = 1; cut < bytes.size(); ++cut) {
        QByteArray rest;
        QList<Command> got = poledisplay::decode(bytes.left(cut), &rest);
        got += poledisplay::decode(rest + bytes.mid(cut));
        QCOMPARE(got, commands);
    }
}

void TestCustomerDisplay::saleAsTheCustomerSeesIt()
{
    Pty pty;
    QVERIFY(!pty.device.isEmpty());
    TempShop shop;
    Session session;
    session.currentUser = QStringLiteral("收银员");
    addGoods(shop.db(), QStringLiteral("6901"), 12.5);
    addGoods(shop.db(), QStringLiteral("6902"), 100);
    setStock(shop.db(), QStringLiteral("6901"), 10, 100, 10);
    setStock(shop.db(), QStringLiteral("6902"), 3, 180, 60);
    RetailSale sale(shop.db(), session);
    ScriptedPrompt prompt;

    CustomerDisplay display;
    DisplaySettings settings;
    settings.device = pty.device;
    settings.baud = 9600;
    settings.welcome = QStringLiteral("欢迎光临");
    display.configure(settings);
    TillDisplayFeed feed(sale, display);

    sale.open(QStringLiteral("零售"));
    feed.opened();
    QCOMPARE(sale.enterGoods(prompt, QStringLiteral("6901")), 0);
    QCOMPARE(sale.enterGoods(prompt, QStringLiteral("6902")), 1);
    QCOMPARE(sale.enterGoods(prompt, QStringLiteral("nothing")), -1); // refused: nothing shown
    waitFor(display);
    QCOMPARE(pty.read(), (QList<Command>{{Command::Reset, {}}, {Command::Clear, {}}, lamp('0'),
                                         {Command::Text, QStringLiteral("欢迎光临")},
                                         lamp('1'), figure("12.50"), lamp('1'), figure("100.00")}));
    QCOMPARE(display.state().name, sale.lines()->line(1).name);

    // F8: the amount due.
    const auto start = sale.beginSettlement(prompt);
    QCOMPARE(start.status, RetailSale::SettleStart::Ready);
    feed.settling(start.figures.due);
    waitFor(display);
    QCOMPARE(pty.read(), (QList<Command>{lamp('2'), figure("112.50")}));

    // Typing the payment: what is paid so far, the change once it covers
    // the sale; the same figures again (another method) send nothing; typed
    // away, the amount due; back to the lines, the amount due at F8.
    const auto paying = [&](double paid, double due = 112.5) {
        Settlement f = start.figures;
        f.due = Decimal(due);
        f.paid = Decimal(paid);
        feed.paying(f);
        waitFor(display);
        return pty.read();
    };
    QCOMPARE(paying(50), (QList<Command>{lamp('3'), figure("50.00")}));
    QCOMPARE(display.state().lamp, Lamp::Paid);
    QCOMPARE(paying(50), QList<Command>{});
    QCOMPARE(paying(200), (QList<Command>{lamp('3'), figure("200.00"), lamp('4'), figure("87.50")}));
    QCOMPARE(display.state().paid, Decimal(200));
    QCOMPARE(paying(112.5), (QList<Command>{lamp('3'), figure("112.50"), lamp('4'), figure("0.00")}));
    QCOMPARE(paying(0), (QList<Command>{lamp('2'), figure("112.50")}));
    QCOMPARE(paying(100, 100), (QList<Command>{lamp('3'), figure("100.00"), lamp('4'), figure("0.00")}));
    feed.settlementLeft();
    waitFor(display);
    QCOMPARE(pty.read(), (QList<Command>{lamp('2'), figure("112.50")}));
    feed.settling(start.figures.due);
    waitFor(display);
    pty.read();

    // Posted: paid, then the change, which stays while the till starts the next sale.
    Settlement paid = start.figures;
    paid.paid = Decimal(200);
    const auto r = sale.post(prompt, paid);
    QCOMPARE(r.status, RetailSale::PostOutcome::Posted);
    feed.posted(r.receipt.figures.paid, r.receipt.change);
    waitFor(display);
    QCOMPARE(pty.read(), (QList<Command>{lamp('3'), figure("200.00"), lamp('4'), figure("87.50")}));
    QCOMPARE(display.state().lamp, Lamp::Change);
    QCOMPARE(display.status(), QString());

    // Every line deleted before paying: back to the welcome line.
    sale.enterGoods(prompt, QStringLiteral("6901"));
    sale.lines()->clear();
    waitFor(display);
    QCOMPARE(pty.read(), (QList<Command>{lamp('1'), figure("12.50"), {Command::Reset, {}}, {Command::Clear, {}},
                                         lamp('0'), {Command::Text, QStringLiteral("欢迎光临")}}));
}

void TestCustomerDisplay::missingDisplayNeverStopsTheSale()
{
    CustomerDisplay display;
    QSignalSpy status(&display, &CustomerDisplay::statusChanged);
    DisplaySettings s;
    s.device = QStringLiteral("/dev/merxa-no-such-display");
    display.configure(s);
    display.price(QStringLiteral("苹果"), Decimal(3));
    waitFor(display);
    QCOMPARE(display.status(), QStringLiteral("客显未连接：/dev/merxa-no-such-display（没有这个设备）"));
    QCOMPARE(status.count(), 1);
    // The second screen still has what to show.
    QCOMPARE(display.state().lamp, Lamp::Price);
    QCOMPARE(display.state().figure, Decimal(3));
    // While it rests, nothing more is tried and the status stays.
    display.total(Decimal(3));
    waitFor(display);
    QCOMPARE(status.count(), 1);
    // No device: no status.
    display.configure(DisplaySettings{});
    QCOMPARE(display.status(), QString());
}

void TestCustomerDisplay::stuckDisplayGivesUp()
{
    // A device that takes a few bytes and then nothing more: a pipe whose
    // reader never reads.
    QTemporaryDir dir;
    const QByteArray fifo = dir.filePath(QStringLiteral("display")).toLocal8Bit();
    QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
    const int reader = ::open(fifo.constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);
    ::fcntl(reader, F_SETPIPE_SZ, 4096);

    CustomerDisplay display;
    DisplaySettings s;
    s.device = QString::fromLocal8Bit(fifo);
    s.welcome = QString(200, QChar(u'好'));
    display.configure(s);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 200; ++i)
        display.welcome();
    // The till only queues: two hundred writes that each could wait
    // their full time return at once (far under one write time each).
    QVERIFY2(clock.elapsed() < 200 * CustomerDisplay::WriteTimeoutMs / 4, qPrintable(QString::number(clock.elapsed())));
    waitFor(display);
    QVERIFY2(display.status().startsWith(QStringLiteral("客显没有响应：")), qPrintable(display.status()));
    ::close(reader);
}

void TestCustomerDisplay::settingsStayWithTheTill()
{
    QTemporaryDir dir;
    QCOMPARE(DisplaySettings::load(dir.path()).serialOn(), false); // none yet
    DisplaySettings s;
    s.device = QStringLiteral("/dev/ttyUSB0");
    s.baud = 9600;
    s.screen = 1;
    s.welcome = QStringLiteral("谢谢惠顾");
    QVERIFY(s.save(dir.path()));
    const DisplaySettings back = DisplaySettings::load(dir.path());
    QCOMPARE(back.device, s.device);
    QCOMPARE(back.baud, 9600);
    QCOMPARE(back.screen, 1);
    QCOMPARE(back.welcome, s.welcome);
    QCOMPARE(back.problem(), QString());

    const struct {
        const char* device;
        bool ok;
    } cases[] = {{"", true}, {"/dev/ttyS0", true}, {"/home/shop/pos.mdb", false}, {"/dev/../etc/passwd", false},
                 {"ttyUSB0", false}};
    for (const auto& c : cases) {
        DisplaySettings t;
        t.device = QString::fromLatin1(c.device);
        QCOMPARE(t.problem().isEmpty(), c.ok);
    }
}

QTEST_GUILESS_MAIN(TestCustomerDisplay)
#include "tst_customerdisplay.moc"
