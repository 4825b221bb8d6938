#pragma once

// A plain painted panel: background, a border of its own colour and width, an optional 3-D bevel.
// The base of the program's button and check box and the frame of its borderless windows.

#include <QColor>
#include <QWidget>

namespace orsa {

class TPanel : public QWidget {
    Q_OBJECT
    // An invalid colour leaves the panel transparent (the parent shows through).
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(int borderWidth READ borderWidth WRITE setBorderWidth)
    Q_PROPERTY(Bevel bevel READ bevel WRITE setBevel)

public:
    enum Bevel { NoBevel, Raised, Lowered };
    Q_ENUM(Bevel)

    explicit TPanel(QWidget *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);
    int borderWidth() const { return m_borderWidth; }
    void setBorderWidth(int width);
    Bevel bevel() const { return m_bevel; }
    void setBevel(Bevel bevel);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintBevel(QPainter &painter, const QRect &inside) const;

    QColor m_color;
    QColor m_borderColor;
    int m_borderWidth = 0;
    Bevel m_bevel = NoBevel;
};

} // namespace orsa
