#pragma once

// A label that reports the pointer entering and leaving, a mouse press (any button) and a left
// click: the search result rows, the calibration values, the language switch, the web-address label
// of the about box and the base of the hover pictures. The Tab key reaches a clickable label (it then
// shows a focus frame), and Space on it does what a left click does. A label that is not clickable for
// the moment (the search's "nothing found" row) reports no clicks and is plain text to the keyboard
// and to assistive technology.

#include <QLabel>

namespace orsa {

class TClickLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(bool clickable READ isClickable WRITE setClickable)
    // For assistive technology: the label opens a web address rather than acting as a button.
    Q_PROPERTY(bool link READ isLink WRITE setLink)

public:
    explicit TClickLabel(QWidget *parent = nullptr);

    bool isClickable() const { return m_clickable; }
    void setClickable(bool clickable);
    bool isLink() const { return m_link; }
    void setLink(bool link) { m_link = link; }

    // What a left click does (a press of the left button, then the click), for the keyboard and
    // assistive technology.
    void press();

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
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_leftPressed = false;
    bool m_clickable = true;
    bool m_link = false;
};

} // namespace orsa
