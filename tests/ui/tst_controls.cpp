/*
 * Widget tests for Panel, a framed box with a gradient title bar and a caption, and MoneyBox, a
 * line edit that keeps an amount with two decimals. The Panel tests check its default properties,
 * the changed signal, the body's geometry below the title, the colours of a rendered grab, the
 * rounded-corner mask and where the caption lands for each alignment. The MoneyBox tests check how
 * set text is formatted, where the caret goes while typing, entry by tab or by a click anywhere,
 * and which keys are dropped. The keyboard tests show a real window and wait until it is active
 * before sending keys.
 */
#include "ui/MoneyBox.h"
#include "ui/Panel.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

using namespace merxa;

class TestControls : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void panelDefaults();
    void panelPaints();
    void panelAlignment_data();
    void panelAlignment();
    void moneyBoxFormats_data();
    void moneyBoxFormats();
    void moneyBoxKeepsTheCaret();
    void moneyBoxTakesTheNumberTyped_data();
    void moneyBoxTakesTheNumberTyped();
    void moneyBoxTakesOnlyNumbers_data();
    void moneyBoxTakesOnlyNumbers();
};

void TestControls::panelDefaults()
{
    // With no caption set, caption() returns the object name.
    Panel p;
    p.setObjectName("Panel1_7");
    QCOMPARE(p.caption(), QStringLiteral("Panel1_7"));
    // The default is 2, which panelAlignment treats as centred.
    QCOMPARE(p.alignment(), 2);
    QCOMPARE(p.titleHeight(), 18);
    QCOMPARE(p.titleGradientStart(), QColor(255, 255, 255));
    QCOMPARE(p.titleGradientEnd(), QColor(0, 108, 217));
    QCOMPARE(p.roundedCorners(), 0);
    QCOMPARE(p.borderColor(), QColor(Qt::black));
    QCOMPARE(p.foreColor(), QColor(Qt::black));
    QCOMPARE(p.backColor(), p.palette().color(QPalette::Button));

    QSignalSpy changed(&p, &Panel::changed);
    p.setCaption("商品报废");
    p.setTitleHeight(24);
    // Each of the two setters emits changed exactly once.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(p.caption(), QStringLiteral("商品报废"));
    p.resize(200, 100);
    p.show();
    // The body starts below the one-pixel top border and the 24-pixel title (y=25) and is one
    // pixel in from each side, so a 200x100 panel gives 198 wide and 100-25-1=74 high.
    QCOMPARE(p.body()->geometry(), QRect(1, 25, 198, 74));
}

void TestControls::panelPaints()
{
    Panel p;
    p.setCaption(QString());
    p.setBackColor(QColor(10, 200, 10));
    p.resize(100, 60);
    QImage img = p.grab().toImage();
    QCOMPARE(QColor(img.pixel(0, 30)), QColor(Qt::black));   // border
    // With the default title height of 18, row 18 is the separator line.
    QCOMPARE(QColor(img.pixel(50, 18)), QColor(Qt::black));  // title separator
    QCOMPARE(QColor(img.pixel(50, 40)), QColor(10, 200, 10)); // body
    // Rows 1 and 17 sample the two ends of the title gradient, white at the top and the default
    // blue at the bottom.
    const QColor top(img.pixel(50, 1)), bottom(img.pixel(50, 17));
    QVERIFY(top.red() > 230 && top.blue() > 230);            // white at the top
    QVERIFY(bottom.red() < 30 && bottom.blue() > 190);       // blue at the bottom

    // Rounded corners clip the window.
    p.setRoundedCorners(20);
    QVERIFY(!p.mask().contains(QPoint(0, 0)));
    QVERIFY(p.mask().contains(QPoint(50, 30)));
    p.setRoundedCorners(0);
    // Setting the corners back to 0 clears the mask entirely.
    QVERIFY(p.mask().isEmpty());
}

void TestControls::panelAlignment_data()
{
    QTest::addColumn<int>("alignment");
    QTest::newRow("left") << 0;
    QTest::newRow("right") << 1;
    QTest::newRow("centre") << 2;
}

void TestControls::panelAlignment()
{
    QFETCH(int, alignment);
    Panel p;
    p.setTitleGradientStart(Qt::white);
    p.setTitleGradientEnd(Qt::white);
    p.setForeColor(Qt::black);
    // With both gradient ends white, every dark pixel in the title belongs to the caption text.
    p.setCaption("MMMM");
    p.setTitleHeight(30);
    p.setAlignment(alignment);
    p.resize(300, 80);
    const QImage img = p.grab().toImage();
    int first = -1, last = -1;
    // Scans inside the border across title rows 2 to 28; first and last bound the caption
    // horizontally.
    for (int x = 1; x < 299; ++x)
        for (int y = 2; y < 29; ++y)
            if (qGray(img.pixel(x, y)) < 128) {
                if (first < 0)
                    first = x;
                last = x;
            }
    QVERIFY(first > 0);
    // Left text starts 5 to 11 pixels in, right text ends between x=287 and 294, and centred text
    // has its midpoint within 3 pixels of x=150.
    if (alignment == 0)
        QVERIFY(first >= 5 && first < 12);
    else if (alignment == 1)
        QVERIFY(last <= 294 && last > 286);
    else
        QVERIFY(qAbs((first + last) / 2 - 150) <= 3);
}

void TestControls::moneyBoxFormats_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("integer") << "12" << "12.00";
    // The double nearest 2.675 lies just below it, yet the box must show 2.68, rounding half away
    // from zero.
    QTest::newRow("half away") << "2.675" << "2.68";
    QTest::newRow("negative") << "-3.5" << "-3.50";
    // Text that does not parse as a number, including an empty string and two decimal points,
    // shows as zero.
    QTest::newRow("letters") << "abc" << "0.00";
    QTest::newRow("empty") << "" << "0.00";
    QTest::newRow("two points") << "1.2.3" << "0.00";
}

void TestControls::moneyBoxFormats()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    MoneyBox box;
    QCOMPARE(box.text(), QStringLiteral("0.00"));
    box.setText(text);
    QCOMPARE(box.text(), shown);
}

void TestControls::moneyBoxKeepsTheCaret()
{
    MoneyBox box;
    box.show();
    box.setFocus();
    box.selectAll();
    // Typing over a full selection puts the digits before the point, keeps the two decimals filled
    // and leaves the caret after the digits typed.
    QTest::keyClicks(&box, "12");
    QCOMPARE(box.text(), QStringLiteral("12.00"));
    QCOMPARE(box.cursorPosition(), 2);
    QTest::keyClick(&box, '.');   // steps over the point
    QTest::keyClicks(&box, "5");
    QCOMPARE(box.text(), QStringLiteral("12.50"));
    QCOMPARE(box.cursorPosition(), 4);
    QTest::keyClicks(&box, "7");
    QCOMPARE(box.text(), QStringLiteral("12.57"));
    QTest::keyClicks(&box, "9"); // a third decimal is rounded away
    // 12.579 rounds to 12.58, and the caret ends at the end, position 5.
    QCOMPARE(box.text(), QStringLiteral("12.58"));
    QCOMPARE(box.cursorPosition(), 5);
    box.setCursorPosition(0);
    QTest::keyClicks(&box, "3");
    QCOMPARE(box.text(), QStringLiteral("312.58"));
    QCOMPARE(box.cursorPosition(), 1);
    QTest::keyClick(&box, Qt::Key_Delete); // "32.58": the caret stays after the 3
    QCOMPARE(box.text(), QStringLiteral("32.58"));
    QCOMPARE(box.cursorPosition(), 1);
    QCOMPARE(box.value(), 32.58);
}

void TestControls::moneyBoxTakesTheNumberTyped_data()
{
    QTest::addColumn<QString>("entry"); // tab, click-start, click-middle, click-end
    QTest::addColumn<bool>("negatives");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    for (const char* entry : {"tab", "click-start", "click-middle", "click-end"}) {
        QTest::addRow("%s", entry) << entry << true << "12.5" << "12.50";
        QTest::addRow("%s minus", entry) << entry << true << "-12.5" << "-12.50";
        QTest::addRow("%s minus zero", entry) << entry << true << "-0.5" << "-0.50";
        QTest::addRow("%s point first", entry) << entry << true << ".5" << "0.50";
        // With negatives off the minus is dropped and the digits stay.
        QTest::addRow("%s no negatives", entry) << entry << false << "-12.5" << "12.50";
    }
}

void TestControls::moneyBoxTakesTheNumberTyped()
{
    QFETCH(QString, entry);
    QFETCH(bool, negatives);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QWidget window;
    auto* before = new QLineEdit(&window);
    auto* box = new MoneyBox(&window);
    box->setAllowNegative(negatives);
    // Starting at 7.25 shows that the typed number replaces the old amount whole, however the box
    // was entered.
    box->setValue(7.25);
    auto* lay = new QVBoxLayout(&window);
    lay->addWidget(before);
    lay->addWidget(box);
    window.show();
    // Focus and keys only reach widgets of the active window, hence the wait before any key is
    // sent.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    before->setFocus();
    if (entry == "tab") {
        QTest::keyClick(before, Qt::Key_Tab);
    } else {
        const QRect r = box->rect();
        // The click lands 2 pixels in from the left, 2 from the right edge, or 20 from it for the
        // middle case.
        const int x = entry == "click-start" ? 2 : entry == "click-end" ? r.width() - 2 : r.width() - 20;
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(x, r.center().y()));
    }
    QVERIFY(box->hasFocus());
    // Whatever caret position the click left, the typed text must replace 7.25 rather than be
    // inserted into it.
    QTest::keyClicks(box, typed);
    QCOMPARE(box->text(), shown);
    QCOMPARE(box->value(), shown.toDouble());
    before->setFocus(); // leaving keeps the amount
    QCOMPARE(box->text(), shown);
}

// A key that is no part of a number is not taken (a typo never changes the
// amount silently); the minus works before, after and over the digits.
void TestControls::moneyBoxTakesOnlyNumbers_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // The 'x' is ignored, so typing 1x5 over the selection gives 15.
    QTest::newRow("letter dropped") << "12.00" << true << "1x5" << "15.00";
    QTest::newRow("letter before zero") << "12.00" << true << "1x0" << "10.00";
    // Spaces and plus signs are dropped like letters.
    QTest::newRow("space and plus") << "0.00" << true << "2 +3" << "23.00";
    QTest::newRow("minus over an amount") << "12.00" << true << "-5" << "-5.00";
    QTest::newRow("minus over zero") << "0.00" << true << "-5" << "-5.00";
    // A minus typed after the digits still makes the amount negative.
    QTest::newRow("minus after digits") << "0.00" << true << "5-" << "-5.00";
    QTest::newRow("minus at the end") << "12.00" << false << "-" << "-12.00";
    // At the end of the text a minus negates the amount, and a second one restores it.
    QTest::newRow("minus twice") << "12.00" << false << "--" << "12.00";
}

void TestControls::moneyBoxTakesOnlyNumbers()
{
    QFETCH(QString, start);
    QFETCH(bool, selectAll);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QWidget window;
    auto* box = new MoneyBox(&window);
    auto* other = new QLineEdit(&window);
    auto* lay = new QVBoxLayout(&window);
    lay->addWidget(box);
    lay->addWidget(other);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    box->setFocus();
    box->setText(start);
    // Ctrl+A selects everything, so the typed text replaces it; End keeps the amount and puts the
    // caret after it.
    if (selectAll)
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    else
        QTest::keyClick(box, Qt::Key_End);
    QTest::keyClicks(box, typed);
    QCOMPARE(box->text(), shown);
    other->setFocus();
    QCOMPARE(box->text(), shown);
}

// Widgets are shown, so a full QApplication is needed.
QTEST_MAIN(TestControls)
#include "tst_controls.moc"
