/*
 * Builds the default maker details; postal address and phone are not set and so stay empty.
 */
#include "MakerInfo.h"

#include "ui/Pictures.h"

namespace orsa {

MakerInfo MakerInfo::defaults() {
    MakerInfo maker;
    maker.company = QStringLiteral("VELMAR");
    maker.webAddress = QUrl(QStringLiteral("https://velmar.ru"));
    maker.webText = QStringLiteral("velmar.ru");
    maker.logo = pictures::logoList();
    return maker;
}

} // namespace orsa
