/*
 * Tells network port names from local ones by their scheme, and splits a network name into host
 * and port.
 */
#include "NetPortName.h"

#include <QRegularExpression>

namespace orsa {

NetPortKind NetPortKindOf(const QString &portName) {
    if (portName.startsWith(QLatin1String("tcp://"), Qt::CaseInsensitive))
        return NetPortKind::Raw;
    if (portName.startsWith(QLatin1String("rfc2217://"), Qt::CaseInsensitive))
        return NetPortKind::Rfc2217;
    return NetPortKind::None;
}

bool ParseNetPortName(const QString &portName, NetPortAddress &address) {
    const NetPortKind kind = NetPortKindOf(portName);
    if (kind == NetPortKind::None)
        return false;
    static const QRegularExpression form(
        QStringLiteral("^[A-Za-z0-9]+://(?:\\[([0-9A-Fa-f:.]+)\\]|([A-Za-z0-9._-]+)):([0-9]{1,5})/?$"));
    // A trailing blank is forgiven here; a leading one has already failed the scheme test above.
    const QRegularExpressionMatch match = form.match(portName.trimmed());
    if (!match.hasMatch())
        return false;
    // The pattern lets through at most five digits, so the conversion cannot overflow: 99999
    // parses and is refused next.
    const uint port = match.captured(3).toUInt();
    if (port == 0 || port > 65535)
        return false;
    // Written only after the checks, so a refused name leaves address untouched.
    address.kind = kind;
    address.host = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
    address.port = static_cast<uint16_t>(port);
    return true;
}

bool PortSpeedIsFixed(const QString &portName) {
    return NetPortKindOf(portName) == NetPortKind::Raw;
}

} // namespace orsa
