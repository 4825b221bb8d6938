#pragma once

// A picture that lights up under the pointer: the close, minimise and about pictures of the title
// bars and the maker's logo.

#include "ClickLabel.h"

#include <QPixmap>

namespace orsa {

class THoverImage : public TClickLabel {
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

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void showPicture(bool highlighted);

    QPixmap m_normal;
    QPixmap m_hover;
    bool m_highlighted = false;
};

} // namespace orsa
