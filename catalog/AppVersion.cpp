/*
 * Puts the catalogue's translated word before the fixed version text.
 */
#include "AppVersion.h"

#include "uresstr.h"

namespace orsa {

QString appVersionLine() {
    return msg(msg_appver) + QLatin1String(kAppVersionText);
}

} // namespace orsa
