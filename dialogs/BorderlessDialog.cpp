/*
 * Gives dialogs without a system frame their look, dragging, placement and starting focus. A
 * derived dialog passes its widgets to setupFrame, which styles them, connects the close picture
 * and keeps the pointers that focusFirstControl and titleLabel use later. When the program shows
 * the dialog, it is centred and given its focus before the base class handles the event.
 */
#include "BorderlessDialog.h"

#include "AccessibleDialog.h"
#include "ui/HoverImage.h"
#include "ui/Look.h"
#include "ui/Panel.h"
#include "ui/Pictures.h"
#include "ui/WindowDrag.h"

#include <QKeyEvent>
#include <QLabel>
#include <QScreen>

namespace orsa {

namespace {
constexpr int kBorderWidth = 5;
} // namespace

TBorderlessDialog::TBorderlessDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_drag(new TWindowDrag(this)) {
    InstallAccessibleDialogs();
    setModal(true);
}

bool TBorderlessDialog::titleDragging() const {
    return m_drag->dragging();
}

void TBorderlessDialog::setupFrame(const Frame &frame) {
    frame.border->setColor(frame.background);
    frame.border->setBorderColor(look::windowBorder());
    frame.border->setBorderWidth(kBorderWidth);
    frame.border->setBevel(TPanel::Raised);

    frame.titleBar->setColor(look::scrollBar());
    frame.titleBar->setBorderColor(look::scrollBar());
    frame.titleBar->setBorderWidth(1);

    frame.title->setFont(look::pixelFont(21, true));
    QPalette palette = frame.title->palette();
    palette.setColor(QPalette::WindowText, look::titleText());
    frame.title->setPalette(palette);
    frame.title->setAlignment(Qt::AlignCenter);

    // The label lies across the title bar and gets the presses made on it, so both widgets are
    // watched.
    m_drag->watch(frame.titleBar);
    m_drag->watch(frame.title);

    m_title = frame.title;
    m_closeImage = frame.closeImage;
    frame.closeImage->setPictures(pictures::closeList());
    // The lambda calls the virtual function, so a derived dialog's override decides what the press
    // does.
    connect(frame.closeImage, &THoverImage::pressed, this, [this] { closePicturePressed(); });
}

// The close picture is the last resort: it takes the focus only when nothing else can.
void TBorderlessDialog::focusFirstControl() {
    // The focus chain is a ring, so the walk ends on coming back to the dialog. Disabled controls
    // and those hidden within the dialog are passed over.
    for (QWidget *widget = nextInFocusChain(); widget != this; widget = widget->nextInFocusChain()) {
        const bool reachable =
            (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && widget->isVisibleTo(this);
        if (reachable && widget != m_closeImage) {
            widget->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    if (m_closeImage)
        m_closeImage->setFocus(Qt::TabFocusReason);
}

void TBorderlessDialog::closePicturePressed() {
    close();
}

void TBorderlessDialog::keyPressEvent(QKeyEvent *event) {
    // QDialog would close the dialog on Esc. Accepting the event here also keeps the key from
    // travelling on to a parent.
    if (event->key() == Qt::Key_Escape && !m_escapeCloses) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TBorderlessDialog::showEvent(QShowEvent *event) {
    // Spontaneous show events come from the window system, for instance after a minimised window
    // is restored; position and focus then stay as the user left them.
    if (!event->spontaneous()) {
        centreOnOwner();
        focusFirstControl();
    }
    QDialog::showEvent(event);
}

void TBorderlessDialog::centreOnOwner() {
    const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    QRect area;
    if (owner && owner->isVisible())
        area = owner->frameGeometry();
    else if (const QScreen *screen = this->screen())
        area = screen->availableGeometry();
    // The difference of the centres is the new top left corner: an 800 x 600 area at (100, 100)
    // and a 400 x 200 dialog give (499, 399) - (199, 99) = (300, 300).
    if (area.isValid())
        move(area.center() - rect().center());
}

} // namespace orsa
