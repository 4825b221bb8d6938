#include "AccessibleWindow.h"

#include "UMain.h"

#include <QAccessibleWidget>

namespace orsa {

namespace {

QAccessibleInterface *mainWindowInterface(const QString &, QObject *object) {
    if (auto *window = qobject_cast<TFMain *>(object))
        return new QAccessibleWidget(window, QAccessible::Window);
    return nullptr;
}

} // namespace

void InstallAccessibleMainWindow() {
    static const bool installed = [] {
        QAccessible::installFactory(mainWindowInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace orsa
