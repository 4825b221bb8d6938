/*
 * Finds the window icon by trying installed files, the icon theme and the source tree in turn; an
 * empty QIcon means that none of them had it.
 */
#include "AppIcon.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace orsa {

namespace {

constexpr char kIconFile[] = "orsa-configurator.png";

QString firstExisting(const QStringList &folders) {
    for (const QString &folder : folders) {
        const QString path = QDir(folder).filePath(QLatin1String(kIconFile));
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

} // namespace

QIcon AppIcon() {
    const QString appDir = QCoreApplication::applicationDirPath();
    const QString installed =
        firstExisting({QDir::cleanPath(QDir(appDir).filePath(QStringLiteral(ORSA_ICON_DIR_FROM_BIN))),
                       QStringLiteral(ORSA_ICON_INSTALL_DIR)});
    if (!installed.isEmpty())
        return QIcon(installed);
    const QIcon themed = QIcon::fromTheme(QStringLiteral("orsa-configurator"));
    if (!themed.isNull())
        return themed;
    const QString source = QStringLiteral(ORSA_ICON_SOURCE_DIR "/orsa-configurator-64.png");
    // A QIcon made from a missing file is not null, so the file is tested first to keep "not
    // found" recognisable.
    return QFileInfo(source).isFile() ? QIcon(source) : QIcon();
}

} // namespace orsa
