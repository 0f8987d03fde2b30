/*
 * The constructor installs Qt's Chinese texts and locale before any window exists. notify catches
 * every exception thrown while an event is delivered, reports it over the active window, and
 * returns false so the event loop keeps running.
 */
#include "shell/Application.h"

#include "store/Database.h"
#include "ui/MessageBoxPrompt.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace merxa {

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    installQtChinese(*this);
}

bool installQtChinese(QCoreApplication& app)
{
    // Month and day names of the calendar pop-ups, dates in file dialogs.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    auto* translator = new QTranslator(&app);
    // The Chinese locale is already set even when the translation file is missing. In that case
    // the unused translator is deleted and false is returned.
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        reportError(activeWindow(), e);
    } catch (...) {
        MessageBoxPrompt(activeWindow()).error(QStringLiteral("程序出现了未知错误，刚才的操作没有完成。"), {});
    }
    return false;
}


} // namespace merxa
