/*
 * Joins the current language's word for "version" to the compiled-in version text.
 */
#include "AppVersion.h"

#include "uresstr.h"

namespace orsa {

const char kAppVersionText[] = ORSA_VERSION_TEXT;

QString appVersionLine() {
    return msg(msg_appver) + QLatin1String(kAppVersionText);
}

} // namespace orsa
