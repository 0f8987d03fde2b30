/*
 * Turns a caught exception into a Chinese message through a Prompt: a DbError adds the database's
 * message and detail, and any other exception its own text.
 */
#include "ui/ErrorReport.h"

#include "store/Database.h"
#include "ui/MessageBoxPrompt.h"

namespace merxa {

void reportError(Prompt& prompt, const std::exception& error)
{
    if (const auto* db = dynamic_cast<const DbError*>(&error))
        prompt.error(QStringLiteral("数据库操作失败，刚才的操作没有完成。\n") + db->message(), db->detail());
    else
        prompt.error(QStringLiteral("程序出现错误，刚才的操作没有完成。\n") + QString::fromLocal8Bit(error.what()), {});
}

void reportError(QWidget* parent, const std::exception& error)
{
    MessageBoxPrompt prompt(parent);
    reportError(prompt, error);
}

} // namespace merxa
