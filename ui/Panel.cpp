/*
 * Paints a panel in layers: the background fill, then four border strips, then a bevel just inside
 * the border. The setters store a value and schedule a repaint, and paintEvent works everything
 * out again from the stored values. An invalid border colour counts as no border, whatever the
 * width, so the bevel then moves out to the panel's edge.
 */
#include "Panel.h"

#include "AccessibleControls.h"

#include <QPainter>

namespace orsa {

TPanel::TPanel(QWidget *parent) : QWidget(parent) {
    InstallAccessibleControls();
}

void TPanel::setColor(const QColor &color) {
    m_color = color;
    update();
}

void TPanel::setBorderColor(const QColor &color) {
    m_borderColor = color;
    update();
}

void TPanel::setBorderWidth(int width) {
    m_borderWidth = qMax(0, width);
    update();
}

void TPanel::setBevel(Bevel bevel) {
    m_bevel = bevel;
    update();
}

void TPanel::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    if (m_color.isValid())
        painter.fillRect(rect(), m_color);
    const int border = m_borderColor.isValid() ? m_borderWidth : 0;
    if (border > 0) {
        const QRect r = rect();
        painter.fillRect(QRect(r.left(), r.top(), r.width(), border), m_borderColor);
        // QRect::bottom() is top + height - 1, hence the + 1: height 20 with border 2 fills rows
        // 18 and 19.
        painter.fillRect(QRect(r.left(), r.bottom() - border + 1, r.width(), border), m_borderColor);
        painter.fillRect(QRect(r.left(), r.top(), border, r.height()), m_borderColor);
        painter.fillRect(QRect(r.right() - border + 1, r.top(), border, r.height()), m_borderColor);
    }
    if (m_bevel != NoBevel)
        paintBevel(painter, rect().adjusted(border, border, -border, -border));
}

void TPanel::paintBevel(QPainter &painter, const QRect &inside) const {
    if (inside.width() < 2 || inside.height() < 2)
        return;
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    const QColor topLeft = m_bevel == Raised ? light : dark;
    const QColor bottomRight = m_bevel == Raised ? dark : light;
    painter.setPen(topLeft);
    painter.drawLine(inside.topLeft(), inside.topRight());
    painter.drawLine(inside.topLeft(), inside.bottomLeft());
    // Drawn second, so the shared bottom-left and top-right corner pixels take this colour.
    painter.setPen(bottomRight);
    painter.drawLine(inside.bottomLeft(), inside.bottomRight());
    painter.drawLine(inside.topRight(), inside.bottomRight());
}

} // namespace orsa
