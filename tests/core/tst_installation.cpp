// Where the program looks for its skins and manual and keeps a shop, by the
// files around its executable: beside it in the build tree, the user's data
// folder once installed under a prefix.
#include "core/Installation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace merxa;

class TestInstallation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void layout_data();
    void layout();
};

namespace {
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
}
} // namespace

void TestInstallation::layout_data()
{
    QTest::addColumn<bool>("skinsBeside");
    QTest::addColumn<bool>("skinsInShare");
    QTest::addColumn<bool>("installed");
    QTest::newRow("build tree") << true << false << false;
    QTest::newRow("installed under a prefix") << false << true << true;
    QTest::newRow("a copied folder under a prefix") << true << true << false;
    QTest::newRow("no skins anywhere") << false << false << false;
}

void TestInstallation::layout()
{
    QFETCH(bool, skinsBeside);
    QFETCH(bool, skinsInShare);
    QFETCH(bool, installed);
    QTemporaryDir prefix, xdg;
    qputenv("XDG_DATA_HOME", xdg.path().toLocal8Bit());
    const QString bin = prefix.filePath("bin"), share = prefix.filePath("share/merxa");
    QDir().mkpath(bin);
    if (skinsBeside)
        touch(bin + "/skin/template.qss");
    if (skinsInShare)
        touch(share + "/skin/template.qss");

    const installation::Layout l = installation::layoutOf(bin);
    QCOMPARE(l.installed, installed);
    QCOMPARE(l.shareDir, installed ? share : bin);
    QCOMPARE(l.dataDir, installed ? xdg.path() + "/Merxa" : bin);
}

QTEST_GUILESS_MAIN(TestInstallation)
#include "tst_installation.moc"
