#include "ui/ErrorReport.h"

#include "store/Database.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace merxa {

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
