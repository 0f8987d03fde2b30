/*
 * Tests PictureEditorWindow through its widgets, found by object name and driven as a user would.
 * File dialogs are replaced by the chooseOpenFile and chooseSaveFile callbacks, which return
 * whatever path the test holds at the click, an empty one acting as a cancelled dialog. Messages
 * go to a ScriptedPrompt, so each test can check their text and count.
 */
#include "tools/PictureEditorWindow.h"
#include "support/ScriptedPrompt.h"

#include <QComboBox>
#include <QGroupBox>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace merxa;

class TestPictureWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void controlsAndCaptions();
    void openScaleAndSave();
    void typedWidthOutOfRangeKeepsTheBox();
};

void TestPictureWindow::controlsAndCaptions()
{
    test::ScriptedPrompt prompt;
    PictureEditorWindow w(&prompt);
    QCOMPARE(w.objectName(), QStringLiteral("frmTaoBaoPic"));
    QCOMPARE(w.windowTitle(), QStringLiteral("淘宝图片编辑器"));
    QCOMPARE(w.findChild<QPushButton*>("Command1")->text(), QStringLiteral("打开原图片..."));
    QCOMPARE(w.findChild<QPushButton*>("Command2")->text(), QStringLiteral("生成并保存图片..."));
    QStringList frames;
    for (QGroupBox* g : w.findChildren<QGroupBox*>())
        frames << g->title();
    QCOMPARE(frames, (QStringList{"保存图片的大小", "保存图像的质量"}));
    auto* sizes = w.findChild<QComboBox*>("Combo1");
    QStringList items;
    for (int i = 0; i < sizes->count(); ++i)
        items << sizes->itemText(i);
    QCOMPARE(items, (QStringList{"60 X 60", "130 X 130", "180 X 180", "240 X 240", "430 X 430", "自定义..."}));
    QCOMPARE(sizes->currentText(), QStringLiteral("180 X 180"));
    auto* width = w.findChild<QLineEdit*>("Text3");
    auto* height = w.findChild<QLineEdit*>("Text4");
    QCOMPARE(width->text(), QStringLiteral("180"));
    QCOMPARE(height->text(), QStringLiteral("180"));
    QVERIFY(!width->isEnabled() && !height->isEnabled());
    // The preview label is 2 pixels larger than the chosen size on each side: 180 gives 182, 60
    // gives 62, 430 gives 432.
    QCOMPARE(w.findChild<QLabel*>("Picture1")->size(), QSize(182, 182));
    QVERIFY(w.findChild<QRadioButton*>("Option1_1")->isChecked());
    QCOMPARE(w.findChild<QRadioButton*>("Option1_1")->text(), QStringLiteral("中等"));

    // Only the custom entry at index 5 enables the width and height boxes; a preset chosen again
    // disables them and fills them with its size.
    sizes->setCurrentIndex(5);
    QVERIFY(width->isEnabled() && height->isEnabled());
    sizes->setCurrentIndex(0);
    QVERIFY(!width->isEnabled() && !height->isEnabled());
    QCOMPARE(width->text(), QStringLiteral("60"));
    QCOMPARE(w.findChild<QLabel*>("Picture1")->size(), QSize(62, 62));
}

void TestPictureWindow::openScaleAndSave()
{
    QTemporaryDir dir;
    const QString source = dir.filePath("source.png");
    QImage image(300, 100, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QVERIFY(QImageWriter(source, "png").write(image));
    const QString bad = dir.filePath("bad.gif");
    {
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("GIF89a but nothing after");
    }

    test::ScriptedPrompt prompt;
    PictureEditorWindow w(&prompt);
    QString toOpen = source;
    QString toSave;
    // The lambdas capture toOpen and toSave by reference, so changing either changes what the next
    // click gets.
    w.chooseOpenFile = [&] { return toOpen; };
    w.chooseSaveFile = [&] { return toSave; };
    auto* preview = w.findChild<QLabel*>("Picture1");

    w.findChild<QPushButton*>("Command1")->click();
    QCOMPARE(w.findChild<QLineEdit*>("Text1")->text(), QDir::toNativeSeparators(source));
    // The 300 x 100 source is shown stretched to the 180 x 180 the window starts with.
    QCOMPARE(preview->pixmap().size(), QSize(180, 180));

    // This file cannot be decoded: one message, and the path box and preview stay those of the
    // source.
    toOpen = bad;
    w.findChild<QPushButton*>("Command1")->click();
    QCOMPARE(prompt.last(), QStringLiteral("无法打开该图片。"));
    QCOMPARE(w.findChild<QLineEdit*>("Text1")->text(), QDir::toNativeSeparators(source));
    QCOMPARE(preview->pixmap().size(), QSize(180, 180));

    w.findChild<QComboBox*>("Combo1")->setCurrentIndex(4);
    QCOMPARE(preview->pixmap().size(), QSize(430, 430));
    QCOMPARE(preview->size(), QSize(432, 432));

    // Cancelling the save dialog writes nothing; a chosen name gets the 430 x 430 picture.
    w.findChild<QPushButton*>("Command2")->click();
    // toSave is still empty, so this click acts as a cancelled dialog and Text2 stays empty.
    QVERIFY(w.findChild<QLineEdit*>("Text2")->text().isEmpty());
    toSave = dir.filePath("out.jpg");
    // Option1_2 sets quality 100 before the save, checked afterwards through editor().
    w.findChild<QRadioButton*>("Option1_2")->click();
    w.findChild<QPushButton*>("Command2")->click();
    QCOMPARE(w.findChild<QLineEdit*>("Text2")->text(), QDir::toNativeSeparators(toSave));
    QCOMPARE(QImage(toSave).size(), QSize(430, 430));
    QCOMPARE(w.editor().quality(), 100);
    // The one message is the one from the bad file; the save showed none.
    QCOMPARE(prompt.shown.size(), 1);
}

void TestPictureWindow::typedWidthOutOfRangeKeepsTheBox()
{
    test::ScriptedPrompt prompt;
    PictureEditorWindow w(&prompt);
    w.findChild<QComboBox*>("Combo1")->setCurrentIndex(5);
    auto* width = w.findChild<QLineEdit*>("Text3");
    width->selectAll();
    // keyClicks types one key at a time: 7 and 70 are in range, 700 is refused with one message
    // and the box goes back to 70, so the preview is 70 + 2 wide.
    QTest::keyClicks(width, "700");
    QCOMPARE(prompt.shown, QStringList{"图片宽度值应界于0和600之间。"});
    QCOMPARE(width->text(), QStringLiteral("70"));
    QCOMPARE(w.findChild<QLabel*>("Picture1")->width(), 72);
    auto* height = w.findChild<QLineEdit*>("Text4");
    height->selectAll();
    QTest::keyClicks(height, "250");
    // Height 250 is accepted and the preview follows at 250 + 2.
    QCOMPARE(w.findChild<QLabel*>("Picture1")->height(), 252);
}

QTEST_MAIN(TestPictureWindow)
#include "tst_picture_window.moc"
