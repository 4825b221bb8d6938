#pragma once

// Common ground of the program's button and check box: a panel holding a caption label and a
// picture that together behave as one surface. The inner label and picture never take the pointer,
// so hovering or clicking them is hovering or clicking the control; the control takes the hover and
// focus colours `clfocus` and returns to `clnormal` when the pointer leaves or the focus goes.
// While it has the keyboard focus it also shows a frame in its caption colour: the focus colour
// alone differs little from the normal one, and not at all on a selected menu button.

#include "Panel.h"

#include <QPixmap>
#include <QRect>

class QKeyEvent;
class QLabel;

namespace orsa {

class TCaptionPanel : public TPanel {
    Q_OBJECT
    // For forms: the caption and the placing of the inner label and picture.
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(QRect captionGeometry READ captionGeometry WRITE setCaptionGeometry)
    Q_PROPERTY(Qt::Alignment captionAlignment READ captionAlignment WRITE setCaptionAlignment)
    Q_PROPERTY(QColor captionColor READ captionColor WRITE setCaptionColor)
    Q_PROPERTY(QPixmap picture READ picture WRITE setPicture)
    Q_PROPERTY(QRect pictureGeometry READ pictureGeometry WRITE setPictureGeometry)
    Q_PROPERTY(QColor clnormal READ clnormal WRITE setClnormal)
    Q_PROPERTY(QColor clfocus READ clfocus WRITE setClfocus)

public:
    QLabel *mlbl() const { return m_label; }
    QLabel *mimg() const { return m_image; }

    QString caption() const;
    void setCaption(const QString &text);
    QRect captionGeometry() const;
    // Fixes the caption's place and size; until then the label sizes itself to its text.
    void setCaptionGeometry(const QRect &geometry);
    Qt::Alignment captionAlignment() const;
    void setCaptionAlignment(Qt::Alignment alignment);
    QColor captionColor() const;
    void setCaptionColor(const QColor &color);
    QPixmap picture() const;
    void setPicture(const QPixmap &picture);
    QRect pictureGeometry() const;
    void setPictureGeometry(const QRect &geometry);

    QColor clnormal() const { return m_clnormal; }
    // Only stores the colour; the look follows at the next hover or focus change.
    void setClnormal(const QColor &color) { m_clnormal = color; }
    QColor clfocus() const { return m_clfocus; }
    void setClfocus(const QColor &color) { m_clfocus = color; }

    // What a left click on the control does, for the keyboard and assistive technology.
    void press() { click(); }

signals:
    void clicked();
    void mouseEntered();
    void mouseLeft();
    void mouseDown(Qt::MouseButton button, const QPoint &pos);
    void keyDown(int key, Qt::KeyboardModifiers modifiers);
    void focusEntered();
    void focusLeft();

protected:
    TCaptionPanel(const QString &caption, const QPoint &captionPos, QWidget *parent);

    // The look while the pointer or the focus is on the control (true) or neither (false).
    virtual void showLook(bool highlighted);
    // A completed left click: press and release on the control.
    virtual void click();
    // A key the control reacts to itself; the key-down notification has already gone out.
    virtual bool handleKey(const QKeyEvent &event);

    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_label;
    QLabel *m_image;
    QColor m_clnormal;
    QColor m_clfocus;
    bool m_captionSized = false;
    bool m_pressed = false;
};

} // namespace orsa
