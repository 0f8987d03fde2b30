#pragma once
// The titled container of every work panel: a vertical gradient title bar,
// a border, optional rounded corners. Other code puts its widgets into
// body(), the area below the title bar.
#include <QColor>
#include <QWidget>

namespace merxa {

class Panel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(int alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(int titleHeight READ titleHeight WRITE setTitleHeight)
    Q_PROPERTY(QColor titleGradientStart READ titleGradientStart WRITE setTitleGradientStart)
    Q_PROPERTY(QColor titleGradientEnd READ titleGradientEnd WRITE setTitleGradientEnd)
    Q_PROPERTY(int roundedCorners READ roundedCorners WRITE setRoundedCorners)
    Q_PROPERTY(QColor backColor READ backColor WRITE setBackColor)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(QColor foreColor READ foreColor WRITE setForeColor)

public:
    enum TitleAlignment { AlignLeft = 0, AlignRight = 1, AlignCenter = 2 };

    explicit Panel(QWidget* parent = nullptr);

    // The widget below the title bar that holds the panel's content.
    QWidget* body() const { return m_body; }

    // The title; the object's name until one is set.
    QString caption() const;
    void setCaption(const QString& caption);
    int alignment() const { return m_alignment; }
    void setAlignment(int alignment);
    int titleHeight() const { return m_titleHeight; }
    void setTitleHeight(int height);
    QColor titleGradientStart() const { return m_gradientStart; }
    void setTitleGradientStart(const QColor& c);
    QColor titleGradientEnd() const { return m_gradientEnd; }
    void setTitleGradientEnd(const QColor& c);
    // Diameter of the corners; 0 gives square corners.
    int roundedCorners() const { return m_corners; }
    void setRoundedCorners(int diameter);
    // The body colour; the palette's button colour until one is set.
    QColor backColor() const;
    void setBackColor(const QColor& c);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& c);
    QColor foreColor() const { return m_foreColor; }
    void setForeColor(const QColor& c);

    // The rectangle the caption is drawn in (left and right inset 5 pixels).
    QRect captionRect() const;

Q_SIGNALS:
    void clicked();
    void doubleClicked();
    // Emitted whenever a property changes.
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void propertyChanged();
    void layoutBody();

    QWidget* m_body;
    QString m_caption;
    bool m_captionSet = false;
    int m_alignment = AlignCenter;
    int m_titleHeight = 18;
    QColor m_gradientStart{255, 255, 255};
    QColor m_gradientEnd{0, 108, 217};
    int m_corners = 0;
    QColor m_backColor; // invalid: the palette's button colour
    QColor m_borderColor{Qt::black};
    QColor m_foreColor{Qt::black};
};

} // namespace merxa
