#pragma once
// A picture box: the file drawn stretched over the whole box, empty when
// there is no file (the goods form and the goods picker).
#include <QFrame>
#include <QPixmap>

namespace merxa {

class PictureBox : public QFrame {
public:
    explicit PictureBox(QWidget* parent = nullptr);
    // Shows the file; false (and an empty box) when it cannot be read.
    bool showFile(const QString& path);
    void clearPicture();
    bool hasPicture() const { return !m_pixmap.isNull(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_pixmap;
};

} // namespace merxa
