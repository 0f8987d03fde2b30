/*
 * Tests PictureEditor without a window: each case opens a picture written into one temporary
 * folder, picks a size preset or typed size and a quality, saves a JPEG and reads it back. A
 * ScriptedPrompt records every message the editor shows, and several cases expect it to stay
 * empty. The data-driven cases run once per row of their _data function. Source pictures are
 * written once per name by write() and reused by later cases.
 */
#include "tools/PictureEditor.h"
#include "support/ScriptedPrompt.h"

#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace merxa;

class TestPictureEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void opensEveryFormat_data();
    void opensEveryFormat();
    void savesTheScaledPictureAtItsSize_data();
    void savesTheScaledPictureAtItsSize();
    void lowerQualityGivesSmallerFile();
    void undecodableFileKeepsThePreviousPicture();
    void typedSizesOutOfRangeAreRefused();
    void failedSaveIsReported();

private:
    // A picture with detail (so JPEG quality shows in the file size).
    static QImage sample(int w, int h);
    // Writes sample(320, 200) in format under name unless a file of that name exists, and returns
    // its path; a later call with the same name returns the earlier file whatever format it asks
    // for.
    QString write(const QString& name, const QByteArray& format);

    // Shared by every case, so files written by one case are still there in the next.
    QTemporaryDir m_dir;
};

QImage TestPictureEditor::sample(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    // A fixed seed gives the same noise each run, keeping the compared file sizes reproducible;
    // red rises left to right and green top to bottom, so at x = 319 of 320, red is 319*255/320 =
    // 254.
    QRandomGenerator rng(7);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 255) / w, (y * 255) / h, int(rng.bounded(256))));
    return image;
}

QString TestPictureEditor::write(const QString& name, const QByteArray& format)
{
    const QString path = m_dir.filePath(name);
    if (!QFile::exists(path))
        [&] { QVERIFY2(QImageWriter(path, format).write(sample(320, 200)), qPrintable(path)); }();
    return path;
}

void TestPictureEditor::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestPictureEditor::opensEveryFormat_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("JPEG") << "a.jpg";
    QTest::newRow("PNG") << "a.png";
    QTest::newRow("GIF") << "a.gif";
    QTest::newRow("BMP") << "a.bmp";
    QTest::newRow("TIFF") << "a.tif";
    QTest::newRow("PNG under a .jpg name") << "png-inside.jpg";
}

void TestPictureEditor::opensEveryFormat()
{
    QFETCH(QString, file);
    QString path;
    if (file == "a.gif") {
        // Qt reads GIF but cannot write it: a 1 x 1 GIF made by hand.
        path = m_dir.filePath(file);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromHex("47494638396101000100800000000000ffffff21f90401000000002c00000000010001000002024401003b"));
    } else if (file == "png-inside.jpg") {
        // The contents are PNG whatever the .jpg name says, so opening must go by the contents.
        path = write(file, "png");
    } else {
        // The writer format comes from the suffix, with tif mapped to tiff: a.bmp is written as
        // bmp.
        path = write(file, QFileInfo(file).suffix() == "tif" ? "tiff" : QFileInfo(file).suffix().toLatin1());
    }
    test::ScriptedPrompt prompt;
    PictureEditor editor(prompt);
    QVERIFY(editor.open(path));
    QVERIFY(prompt.shown.isEmpty());
    QCOMPARE(editor.path(), path);
    const QString out = m_dir.filePath("out-" + file + ".jpg");
    QVERIFY(editor.save(out));
    QImageReader back(out);
    // format() reads the saved contents, so the output is JPEG whatever the source was.
    QCOMPARE(back.format(), QByteArray("jpeg"));
    QCOMPARE(back.size(), QSize(180, 180)); // the size the window opens with
}

void TestPictureEditor::savesTheScaledPictureAtItsSize_data()
{
    QTest::addColumn<int>("sizeIndex");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QSize>("expected");
    // sizeIndex picks from PictureEditor::sizes(), with 5 the custom entry; every row chooses 240
    // first, so the last row shows the custom entry keeping 240 x 240 when nothing is typed.
    QTest::newRow("60 X 60") << 0 << "" << "" << QSize(60, 60);
    QTest::newRow("430 X 430") << 4 << "" << "" << QSize(430, 430);
    QTest::newRow("custom 600 x 120") << 5 << "600" << "120" << QSize(600, 120);
    QTest::newRow("custom keeps a preset's size") << 5 << "" << "" << QSize(240, 240);
}

void TestPictureEditor::savesTheScaledPictureAtItsSize()
{
    QFETCH(int, sizeIndex);
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QSize, expected);
    test::ScriptedPrompt prompt;
    PictureEditor editor(prompt);
    QCOMPARE(PictureEditor::sizes().at(sizeIndex).isCustom(), sizeIndex == 5);
    QVERIFY(editor.open(write("wide.png", "png")));
    editor.chooseSize(3); // 240 X 240 first
    editor.chooseSize(sizeIndex);
    if (!width.isEmpty())
        QVERIFY(editor.setWidthText(width));
    if (!height.isEmpty())
        QVERIFY(editor.setHeightText(height));
    // The data tag names the file, giving each row its own output.
    const QString out = m_dir.filePath(QStringLiteral("size-%1.jpg").arg(QTest::currentDataTag()));
    QVERIFY(editor.save(out));
    QVERIFY(prompt.shown.isEmpty());
    QCOMPARE(editor.savedPath(), out);
    const QImage back(out);
    QCOMPARE(back.size(), expected);
    // Stretched, not cropped: the top-left colour of the source stays at the corner.
    QVERIFY(qRed(back.pixel(0, 0)) < 60 && qGreen(back.pixel(0, 0)) < 60);
    QVERIFY(qRed(back.pixel(back.width() - 1, 0)) > 190);
}

void TestPictureEditor::lowerQualityGivesSmallerFile()
{
    test::ScriptedPrompt prompt;
    PictureEditor editor(prompt);
    QCOMPARE(editor.quality(), 80); // 中等 when the window opens
    QVERIFY(editor.open(write("q.png", "png")));
    // At 430 x 430 the file is large enough for each quality step to show in its size.
    editor.chooseSize(4);
    qint64 sizes[3];
    for (int i = 0; i < 3; ++i) {
        // Indices 0 to 2 are taken as rising quality, the last giving 100 as checked after the
        // loop.
        editor.chooseQuality(i);
        const QString out = m_dir.filePath(QStringLiteral("q%1.jpg").arg(i));
        QVERIFY(editor.save(out));
        QCOMPARE(QImage(out).size(), QSize(430, 430));
        sizes[i] = QFileInfo(out).size();
    }
    QCOMPARE(editor.quality(), 100);
    QVERIFY2(sizes[0] < sizes[1] && sizes[1] < sizes[2],
             qPrintable(QStringLiteral("%1 %2 %3").arg(sizes[0]).arg(sizes[1]).arg(sizes[2])));
}

void TestPictureEditor::undecodableFileKeepsThePreviousPicture()
{
    test::ScriptedPrompt prompt;
    PictureEditor editor(prompt);
    const QString bad = m_dir.filePath("broken.jpg");
    {
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("this is not a picture");
    }
    // Nothing open yet: refused, and saving says so instead of writing an empty picture.
    QVERIFY(!editor.open(bad));
    QCOMPARE(prompt.last(), QStringLiteral("无法打开该图片。"));
    QVERIFY(!editor.hasPicture());
    const QString out = m_dir.filePath("nothing.jpg");
    QVERIFY(!editor.save(out));
    QCOMPARE(prompt.last(), QStringLiteral("请先打开原图片。"));
    QVERIFY(!QFile::exists(out));

    const QString good = write("good.png", "png");
    QVERIFY(editor.open(good));
    // A failed open after a good one keeps the good picture: path and original stay those of
    // good.png.
    QVERIFY(!editor.open(bad));
    // A missing file shows the same message as an undecodable one, making three in all.
    QVERIFY(!editor.open(m_dir.filePath("missing.png")));
    QCOMPARE(prompt.shown.count(QStringLiteral("无法打开该图片。")), 3);
    QCOMPARE(editor.path(), good);
    QCOMPARE(editor.original().size(), QSize(320, 200));
    QVERIFY(editor.save(out));
}

void TestPictureEditor::typedSizesOutOfRangeAreRefused()
{
    test::ScriptedPrompt prompt;
    PictureEditor editor(prompt);
    editor.chooseSize(5);
    QVERIFY(editor.setWidthText("600"));
    // A width above 600 is refused and the width stays at the 600 accepted before it.
    QVERIFY(!editor.setWidthText("700"));
    QCOMPARE(prompt.last(), QStringLiteral("图片宽度值应界于0和600之间。"));
    QCOMPARE(prompt.titles.last(), QStringLiteral("Merxa"));
    QCOMPARE(editor.width(), 600);
    QVERIFY(!editor.setHeightText("501"));
    QCOMPARE(prompt.last(), QStringLiteral("图片高度值应界于0和500之间。"));
    // The refused height leaves the 180 the editor starts with.
    QCOMPARE(editor.height(), 180);
    QVERIFY(editor.setHeightText("")); // an emptied box counts as 0
    QCOMPARE(editor.height(), 0);

    // A side of 0 cannot be saved.
    QVERIFY(editor.open(write("z.png", "png")));
    // With a height of 0 the scaled picture is null, so save refuses before writing.
    QVERIFY(editor.scaled().isNull());
    QVERIFY(!editor.save(m_dir.filePath("zero.jpg")));
    QCOMPARE(prompt.last(), QStringLiteral("图片的宽度和高度都应大于0。"));
}

void TestPictureEditor::failedSaveIsReported()
{
    test::ScriptedPrompt prompt;
    PictureEditor editor(prompt);
    QVERIFY(editor.open(write("f.png", "png")));
    // The folder does not exist, so writing fails; the message carries an error number and a
    // description under the title 错误, and savedPath stays empty.
    QVERIFY(!editor.save(m_dir.filePath("no-such-folder/out.jpg")));
    QVERIFY(prompt.last().startsWith(QStringLiteral("在保存图片的过程中发生错误:\n\n错误号:  ")));
    QVERIFY(prompt.last().contains(QStringLiteral("\n错误描述:  无法写入文件")));
    QCOMPARE(prompt.titles.last(), QStringLiteral("错误"));
    QVERIFY(editor.savedPath().isEmpty());
}

QTEST_GUILESS_MAIN(TestPictureEditor)
#include "tst_picture_editor.moc"
