#pragma once
// The program's QApplication: an error that escapes an event handler is
// shown as a Chinese message and the program goes on.
#include <QApplication>
#include <exception>

namespace merxa {

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Loads Qt's own Chinese texts, so its standard windows (the file dialogs'
// "保存"/"取消", "文件名", "查看") speak Chinese like the rest of the program.
// False when the translation file is not installed.
bool installChineseQtTexts(QCoreApplication& app);

// Shows a caught error to the user (a database error with its details).
void reportError(QWidget* parent, const std::exception& error);

// Runs fn; an error it throws is reported, not passed on. True when fn ran through.
template <typename Fn>
bool guarded(QWidget* parent, Fn&& fn)
{
    try {
        fn();
        return true;
    } catch (const std::exception& e) {
        reportError(parent, e);
        return false;
    }
}

} // namespace merxa
