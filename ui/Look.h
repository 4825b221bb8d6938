#pragma once

// Colours and fonts of the program's own look, shared by the main window and every dialog.

#include <QColor>
#include <QFont>

namespace orsa::look {

// Buttons of the program's look: background while the pointer is away and while it is over them.
inline QColor buttonNormal() {
    return {120, 120, 120};
}
inline QColor buttonHover() {
    return {100, 100, 100};
}
// The menu button of the page on show.
inline QColor menuSelected() {
    return {170, 16, 16};
}
// The system scroll-bar colour of the classic desktop scheme: title bars, hover of check boxes.
inline QColor scrollBar() {
    return {200, 200, 200};
}
// Background of the dialogs and of check boxes placed on them.
inline QColor dialogBackground() {
    return {245, 245, 245};
}
// Background of the confirmation dialog and the about box.
inline QColor messageBackground() {
    return {242, 242, 242};
}
// The grey border around a borderless window.
inline QColor windowBorder() {
    return {128, 128, 128};
}
// Dialog titles.
inline QColor titleText() {
    return {105, 105, 105};
}
// Background of an input field whose content was refused.
inline QColor errorBackground() {
    return {255, 198, 198};
}

// The look's typeface at a height in pixels; the platform substitutes a close family where Tahoma is
// missing.
QFont pixelFont(int pixels, bool bold = false);

} // namespace orsa::look
