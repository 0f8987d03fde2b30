/*
 * Paints a titled container by hand and keeps its body child sized to the area below the title
 * bar. Every setter stores its value and calls propertyChanged(), which repaints and emits
 * changed(). setTitleHeight also redoes the body geometry, and setRoundedCorners also rebuilds the
 * corner mask. paintEvent draws the background, the gradient title bar, the border, a separator
 * line at y = titleHeight and the caption, in that order, so later strokes sit on earlier fills.
 */
#include "ui/Panel.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace merxa {

Panel::Panel(QWidget* parent)
    : QWidget(parent)
    , m_body(new QWidget(this))
{
    m_body->setObjectName(QStringLiteral("body"));
    layoutBody();
}

QString Panel::caption() const
{
    // Once setCaption has run, even an empty caption is shown instead of the object name.
    return m_captionSet ? m_caption : objectName();
}

void Panel::setCaption(const QString& caption)
{
    m_caption = caption;
    m_captionSet = true;
    propertyChanged();
}

void Panel::setAlignment(int alignment)
{
    m_alignment = alignment;
    propertyChanged();
}

void Panel::setTitleHeight(int height)
{
    m_titleHeight = qMax(0, height);
    layoutBody();
    propertyChanged();
}

void Panel::setTitleGradientStart(const QColor& c)
{
    m_gradientStart = c;
    propertyChanged();
}

void Panel::setTitleGradientEnd(const QColor& c)
{
    m_gradientEnd = c;
    propertyChanged();
}

void Panel::setRoundedCorners(int diameter)
{
    m_corners = qMax(0, diameter);
    propertyChanged();
    // Calls the resize handler directly to rebuild or clear the mask at the current size; the
    // handler ignores its argument.
    resizeEvent(nullptr);
}

QColor Panel::backColor() const
{
    return m_backColor.isValid() ? m_backColor : palette().color(QPalette::Button);
}

void Panel::setBackColor(const QColor& c)
{
    m_backColor = c;
    propertyChanged();
}

void Panel::setBorderColor(const QColor& c)
{
    m_borderColor = c;
    propertyChanged();
}

void Panel::setForeColor(const QColor& c)
{
    m_foreColor = c;
    propertyChanged();
}

void Panel::propertyChanged()
{
    update();
    Q_EMIT changed();
}

QRect Panel::captionRect() const
{
    return QRect(5, 1, qMax(0, width() - 10), qMax(0, m_titleHeight - 1));
}

void Panel::layoutBody()
{
    // A 200x100 panel with title height 18 puts the body at (1, 19), sized 198x80, inside the
    // one-pixel border and below the separator line at y = 18.
    const int top = m_titleHeight + 1;
    m_body->setGeometry(1, top, qMax(0, width() - 2), qMax(0, height() - top - 1));
}

void Panel::resizeEvent(QResizeEvent*)
{
    layoutBody();
    if (m_corners > 0) {
        QPainterPath path;
        // The mask rectangle is one pixel larger than the widget and the radius is half the
        // diameter, so roundedCorners 10 gives radius 5.
        path.addRoundedRect(QRectF(0, 0, width() + 1, height() + 1), m_corners / 2.0, m_corners / 2.0);
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    } else {
        clearMask();
    }
}

void Panel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int w = width();
    const int h = height();
    p.fillRect(rect(), backColor());

    if (m_titleHeight > 1 && w > 2) {
        QLinearGradient g(0, 1, 0, m_titleHeight);
        g.setColorAt(0, m_gradientStart);
        g.setColorAt(1, m_gradientEnd);
        p.fillRect(QRect(QPoint(1, 1), QPoint(w - 2, m_titleHeight)), g);
    }

    p.setRenderHint(QPainter::Antialiasing, m_corners > 0);
    p.setPen(m_borderColor);
    p.setBrush(Qt::NoBrush);
    // Half-pixel offsets put an antialiased one-pixel pen on whole pixels.
    const QRectF outline(0.5, 0.5, w - 1, h - 1);
    if (m_corners > 0)
        p.drawRoundedRect(outline, m_corners / 2.0, m_corners / 2.0);
    else
        p.drawRect(QRect(0, 0, w - 1, h - 1));
    p.setRenderHint(QPainter::Antialiasing, false);
    p.drawLine(0, m_titleHeight, w - 1, m_titleHeight);

    p.setPen(m_foreColor);
    p.setFont(font());
    // Any alignment value other than AlignLeft or AlignRight centres the caption.
    const Qt::Alignment horizontal = m_alignment == AlignLeft    ? Qt::AlignLeft
                                     : m_alignment == AlignRight ? Qt::AlignRight
                                                                 : Qt::AlignHCenter;
    p.drawText(captionRect(), horizontal | Qt::AlignVCenter, caption());
}

void Panel::mouseReleaseEvent(QMouseEvent* event)
{
    // A press released outside the panel emits no clicked().
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
    QWidget::mouseReleaseEvent(event);
}

void Panel::mouseDoubleClickEvent(QMouseEvent* event)
{
    Q_EMIT doubleClicked();
    QWidget::mouseDoubleClickEvent(event);
}

} // namespace merxa
