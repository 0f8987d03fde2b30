#pragma once
// frmAbout, the about box.
#include <QDialog>

namespace merxa {

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);
};

} // namespace merxa
