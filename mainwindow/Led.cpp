/*
 * Paints a round lamp whose lit state and colour can be set at run time.
 */
#include "Led.h"

#include <QPainter>

namespace orsa {

TLed::TLed(QWidget *parent) : QWidget(parent) {}

void TLed::setLit(bool lit) {
    // An unchanged state neither repaints nor emits litChanged.
    if (lit == m_lit)
        return;
    m_lit = lit;
    update();
    emit litChanged(lit);
}

void TLed::setColor(const QColor &color) {
    m_color = color;
    update();
}

void TLed::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The margin leaves room for the outline: at 16 x 16 the side is 14 and the lamp starts at (1,
    // 1).
    const int side = qMin(width(), height()) - 2;
    const QRectF lamp((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    painter.setPen(QPen(m_color.darker(250), 1));
    painter.setBrush(m_lit ? m_color : m_color.darker(300));
    painter.drawEllipse(lamp);
}

} // namespace orsa
