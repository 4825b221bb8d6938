#include "MyBCP.h"

#include "Look.h"

#include <QKeyEvent>
#include <QLabel>

namespace orsa {

TMyBCP::TMyBCP(QWidget *parent) : TCaptionPanel(QStringLiteral("Mn1"), QPoint(40, 4), parent) {
    // The buttons of every form share this look; a form changes only what differs.
    setClnormal(look::buttonNormal());
    setClfocus(look::buttonHover());
    setBorderWidth(1);
    showLook(false);
    setFont(look::pixelFont(15, true));
    setCaptionColor(Qt::white);
    setCaption(caption()); // size the label to the font just set
    setFocusPolicy(Qt::TabFocus);
}

// A held key repeats presses: one deliberate press is one click.
bool TMyBCP::handleKey(const QKeyEvent &event) {
    if (event.key() != Qt::Key_Space)
        return false;
    if (!event.isAutoRepeat())
        click();
    return true;
}

} // namespace orsa
