#include "shell/Application.h"

#include "store/Database.h"

#include <QAbstractButton>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>

namespace merxa {

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        reportError(activeWindow(), e);
    } catch (...) {
        QMessageBox::critical(activeWindow(), QStringLiteral("Merxa"), QStringLiteral("程序出现了未知错误，刚才的操作没有完成。"));
    }
    return false;
}

bool installChineseQtTexts(QCoreApplication& app)
{
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

void reportError(QWidget* parent, const std::exception& error)
{
    QMessageBox box(parent);
    box.setIcon(QMessageBox::Critical);
    box.setWindowTitle(QStringLiteral("Merxa"));
    if (const auto* db = dynamic_cast<const DbError*>(&error)) {
        box.setText(QStringLiteral("数据库操作失败，刚才的操作没有完成。\n") + db->message());
        box.setDetailedText(db->detail());
    } else {
        box.setText(QStringLiteral("程序出现错误，刚才的操作没有完成。\n") + QString::fromLocal8Bit(error.what()));
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.exec();
}

} // namespace merxa
