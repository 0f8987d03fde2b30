/*
 * Builds the about dialog with fixed dialog flags: a title, a centred version line and
 * description, and one 確定 button centred in its own row that accepts the dialog. The object names
 * frmAbout, lblVersion and cmdOK let other code find the dialog and its parts by name.
 */
#include "shell/AboutDialog.h"

#include "shell/FixedDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace merxa {

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent, fixedDialogFlags())
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("关于 Merxa"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titleLabel(QStringLiteral("Merxa"), this));
    auto* version = new QLabel(QStringLiteral("版本：2.0"), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    version->setAlignment(Qt::AlignCenter);
    layout->addWidget(version);
    auto* about = new QLabel(QStringLiteral("商店与超市的前台收银和后台管理系统"), this);
    about->setAlignment(Qt::AlignCenter);
    layout->addWidget(about);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    // As the default button, it is also triggered by Enter from anywhere in the dialog.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addStretch();
    layout->addLayout(row);
    setMinimumWidth(320);
}

} // namespace merxa
