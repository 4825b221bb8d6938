#include "MyChBox.h"

#include "Look.h"
#include "Pictures.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLabel>

namespace orsa {

TMyChBox::TMyChBox(QWidget *parent) : TCaptionPanel(QStringLiteral("MyChBox1"), QPoint(30, 2), parent) {
    resize(80, 24);
    setClfocus(look::scrollBar()); // clnormal stays the default: the parent's background
    setFont(look::pixelFont(16));
    setCaption(caption());
    setPictureGeometry(QRect(2, 2, 16, 16));
    setFocusPolicy(Qt::StrongFocus);
}

void TMyChBox::setChecked(bool checked) {
    if (checked == m_checked)
        return;
    m_checked = checked;
    showPicture(m_checked ? Checked : Unchecked);
    announceState();
}

void TMyChBox::setImages(const QList<QPixmap> &images) {
    m_images = images;
    m_imageSet = images.isEmpty() ? NoImages : CustomImages;
    // A box checked before its list arrives must not look unchecked.
    showPicture(m_checked ? Checked : Unchecked);
}

void TMyChBox::setImageSet(ImageSet set) {
    switch (set) {
    case CheckBoxImages:
        setImages(pictures::checkBoxList());
        break;
    case RadioImages:
        setImages(pictures::radioList());
        break;
    case NoImages:
        setImages({});
        break;
    case CustomImages:
        return; // only setImages makes a custom list
    }
    m_imageSet = set;
}

int TMyChBox::shownPicture() const {
    return m_images.isEmpty() ? -1 : m_picture;
}

void TMyChBox::showLook(bool highlighted) {
    TCaptionPanel::showLook(highlighted);
    if (highlighted)
        showPicture(m_checked ? CheckedHighlighted : UncheckedHighlighted);
    else
        showPicture(m_checked ? Checked : Unchecked);
}

void TMyChBox::click() {
    TCaptionPanel::click(); // handlers of clicked see the state before the toggle
    toggle();
}

bool TMyChBox::handleKey(const QKeyEvent &event) {
    const int key = event.key();
    if (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Enter)
        return false;
    toggle();
    return true;
}

void TMyChBox::toggle() {
    m_checked = !m_checked;
    // The pointer or the focus is on the box while the user toggles it.
    showPicture(m_checked ? CheckedHighlighted : UncheckedHighlighted);
    announceState();
    emit changedByUser();
}

// Screen readers say "checked" or "not checked" as the state changes, however it changed.
void TMyChBox::announceState() {
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void TMyChBox::showPicture(int index) {
    m_picture = index;
    if (index >= 0 && index < m_images.size())
        mimg()->setPixmap(m_images.at(index));
    else
        mimg()->clear();
}

} // namespace orsa
