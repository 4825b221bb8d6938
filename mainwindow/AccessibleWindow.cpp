/*
 * Registers a factory that gives the main window an accessible interface with the window role.
 */
#include "AccessibleWindow.h"

#include "UMain.h"
#include "ui/AccessibleControls.h"

#include <QAccessibleWidget>

namespace orsa {

namespace {

QAccessibleInterface *mainWindowInterface(const QString &, QObject *object) {
    if (auto *window = qobject_cast<TFMain *>(object))
        return new QAccessibleWidget(window, QAccessible::Window);
    // A null result lets Qt ask the other factories about this object.
    return nullptr;
}

} // namespace

void InstallAccessibleMainWindow() {
    InstallAccessibleFactoryOnce(mainWindowInterface);
}

} // namespace orsa
