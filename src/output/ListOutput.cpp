#include "output/ListOutput.h"

#include "ui/MessageBoxPrompt.h"

namespace merxa {

void printListInteractive(QWidget* parent, Database&, ListView*, const QString&)
{
    MessageBoxPrompt(parent).message(QStringLiteral("打印功能尚未提供。"));
}

void exportListInteractive(QWidget* parent, ListView*)
{
    MessageBoxPrompt(parent).message(QStringLiteral("输出功能尚未提供。"));
}

} // namespace merxa
