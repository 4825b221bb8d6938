#pragma once

// A picture that lights up under the pointer: the close, minimise and about pictures of the title
// bars and the maker's logo. It reports a mouse press (any button), a left click and the pointer
// entering and leaving.

#include <QLabel>
#include <QPixmap>

namespace orsa {

class THoverImage : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QPixmap normalPicture READ normalPicture WRITE setNormalPicture)
    Q_PROPERTY(QPixmap hoverPicture READ hoverPicture WRITE setHoverPicture)

public:
    explicit THoverImage(QWidget *parent = nullptr);

    QPixmap normalPicture() const { return m_normal; }
    void setNormalPicture(const QPixmap &picture);
    QPixmap hoverPicture() const { return m_hover; }
    void setHoverPicture(const QPixmap &picture);
    // Both pictures at once from a two-picture list (normal, highlighted).
    void setPictures(const QList<QPixmap> &pictures);

    bool highlighted() const { return m_highlighted; }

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
    void showPicture(bool highlighted);

    QPixmap m_normal;
    QPixmap m_hover;
    bool m_highlighted = false;
    bool m_leftPressed = false;
};

} // namespace orsa
