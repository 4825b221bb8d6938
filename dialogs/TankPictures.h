#pragma once

// Tank pictures of manual calibration, 64x64, in the order the dialog indexes them.

#include <QList>
#include <QPixmap>

namespace orsa::pictures {

enum TankPicture { TankFull = 0, TankEmpty = 1 };
QList<QPixmap> tankList();

} // namespace orsa::pictures
