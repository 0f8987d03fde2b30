#include "store/Database.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Merxa"));

    QCommandLineParser parser;
    QCommandLineOption dataDir(QStringLiteral("data-dir"), QStringLiteral("数据文件夹"), QStringLiteral("DIR"));
    parser.addOption(dataDir);
    parser.addHelpOption();
    parser.process(app);
    const QString dir = parser.isSet(dataDir) ? parser.value(dataDir) : QApplication::applicationDirPath();

    merxa::Database db;
    const auto status = db.open(dir);
    if (status != merxa::Database::OpenStatus::Opened && status != merxa::Database::OpenStatus::Created) {
        QMessageBox::critical(nullptr, QStringLiteral("Merxa"), db.openError());
        return 1;
    }
    return 0;
}
