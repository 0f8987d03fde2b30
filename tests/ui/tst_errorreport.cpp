// A caught error reaches the user through the screen's prompt: a database
// error with its details, any other error with its own text.
#include "store/Database.h"
#include "support/ScriptedPrompt.h"
#include "ui/ErrorReport.h"

#include <QtTest>
#include <stdexcept>

using namespace merxa;

namespace {
// Keeps the details of every error besides what the scripted prompt records.
struct ErrorPrompt : test::ScriptedPrompt {
    QStringList details;
    void error(const QString& text, const QString& detail) override
    {
        details << detail;
        ScriptedPrompt::error(text, detail);
    }
};
} // namespace

class TestErrorReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void guardedReportsThroughThePrompt();
};

void TestErrorReport::guardedReportsThroughThePrompt()
{
    ErrorPrompt prompt;
    int ran = 0;
    QVERIFY(guarded(prompt, [&] { ++ran; }));
    QCOMPARE(ran, 1);
    QVERIFY(prompt.shown.isEmpty());

    QVERIFY(!guarded(prompt, [] { throw DbError(QStringLiteral("磁盘已满。"), QStringLiteral("INSERT INTO 用户")); }));
    QCOMPARE(prompt.last(), QStringLiteral("数据库操作失败，刚才的操作没有完成。\n磁盘已满。"));
    QCOMPARE(prompt.titles.last(), QStringLiteral("Merxa"));
    QCOMPARE(prompt.details.last(), QStringLiteral("INSERT INTO 用户"));

    QVERIFY(!guarded(prompt, [] { throw std::runtime_error("bad row"); }));
    QCOMPARE(prompt.last(), QStringLiteral("程序出现错误，刚才的操作没有完成。\nbad row"));
    QCOMPARE(prompt.details.last(), QString());
}

QTEST_MAIN(TestErrorReport)
#include "tst_errorreport.moc"
