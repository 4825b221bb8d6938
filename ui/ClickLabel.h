#pragma once

// A label that reports the pointer entering and leaving, a mouse press (any button) and a left
// click: the web-address label of the about box and the base of the hover pictures.

#include <QLabel>

namespace orsa {

class TClickLabel : public QLabel {
    Q_OBJECT

public:
    explicit TClickLabel(QWidget *parent = nullptr);

signals:
    void pressed(Qt::MouseButton button);
    void clicked();
    void mouseEntered();
    void mouseLeft();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_leftPressed = false;
};

} // namespace orsa
