/*
 * Builds the shared font, with a sans-serif hint to steer any substitution.
 */
#include "Look.h"

namespace orsa::look {

QFont pixelFont(int pixels, bool bold) {
    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

} // namespace orsa::look
