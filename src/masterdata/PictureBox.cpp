/*
 * A framed box that draws the loaded picture stretched over its contents area, or only the frame
 * when none is loaded. showFile and clearPicture replace the pixmap and repaint.
 */
#include "masterdata/PictureBox.h"

#include <QPainter>

namespace merxa {

PictureBox::PictureBox(QWidget* parent)
    : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setMinimumSize(120, 120);
    setAutoFillBackground(true);
}

bool PictureBox::showFile(const QString& path)
{
    // An empty path clears the box without trying to load a file.
    m_pixmap = path.isEmpty() ? QPixmap() : QPixmap(path);
    update();
    return !m_pixmap.isNull();
}

void PictureBox::clearPicture()
{
    m_pixmap = QPixmap();
    update();
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (m_pixmap.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(contentsRect(), m_pixmap);
}

} // namespace merxa
