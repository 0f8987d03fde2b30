#pragma once
// The program's QApplication: an error that escapes an event handler is
// shown as a Chinese message and the program goes on.
#include "ui/ErrorReport.h"

#include <QApplication>
#include <exception>

namespace merxa {

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Loads Qt's own Chinese texts (file dialogs, the edit menu of text boxes)
// and makes Chinese the default locale (calendar pop-ups), so no standard
// window speaks English. Call before any window is made. True when the
// texts were found.
bool installQtChinese(QCoreApplication& app);

// The Chinese texts read best in Noto CJK: the program's font when it is
// installed.
void useCjkFont(QApplication& app);

} // namespace merxa
