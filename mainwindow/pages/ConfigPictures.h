#pragma once

// Pictures of the technological page's small buttons, 24x24, white on the button colour.

#include <QPixmap>

namespace orsa::pictures {

QPixmap minusPicture();
QPixmap plusPicture();
// A floppy disk: the choice of a file to write to.
QPixmap diskPicture();

} // namespace orsa::pictures
