#pragma once
// A small fixed-size window of the shell (the first administrator, the exit
// window, the about box, the password and user windows): its window flags,
// its big title and its 确定 / 取消 buttons.
#include <Qt>

class QDialog;
class QDialogButtonBox;
class QLabel;
class QString;
class QWidget;

namespace merxa {

// A dialog of fixed size with a title and a close button.
Qt::WindowFlags fixedDialogFlags();
// The big bold centred title at the top of a small window (lblTitle).
QLabel* titleLabel(const QString& text, QWidget* parent);
// The 确定 (cmdOK, the default button) and 取消 (cmdCancel) buttons of a
// small window, wired to its accept and reject.
QDialogButtonBox* okCancelButtons(QDialog* dialog);

} // namespace merxa
