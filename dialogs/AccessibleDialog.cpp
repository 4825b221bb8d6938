/*
 * A factory supplies borderless dialogs with an accessible interface that takes their name from
 * the title label. The label is read at each request, so a changed title is reported at once.
 */
#include "AccessibleDialog.h"

#include "BorderlessDialog.h"
#include "ui/AccessibleControls.h"

#include <QAccessibleWidget>
#include <QLabel>

namespace orsa {

namespace {

class DialogInterface : public QAccessibleWidget {
public:
    explicit DialogInterface(TBorderlessDialog *dialog) : QAccessibleWidget(dialog, QAccessible::Dialog) {}

    QString text(QAccessible::Text kind) const override {
        // An accessible name set on the widget wins; the base class also answers while there is no
        // title label.
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            if (const QLabel *title = static_cast<TBorderlessDialog *>(widget())->titleLabel())
                return title->text().simplified();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface *dialogInterface(const QString &, QObject *object) {
    if (auto *dialog = qobject_cast<TBorderlessDialog *>(object))
        return new DialogInterface(dialog);
    // Null leaves other kinds of object to the toolkit's other factories.
    return nullptr;
}

} // namespace

void InstallAccessibleDialogs() {
    InstallAccessibleFactoryOnce(dialogInterface);
}

} // namespace orsa
