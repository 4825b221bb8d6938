#include "ErrorMark.h"

#include "Look.h"

#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace orsa {

namespace {
// Remembers the field's own palette so that clearing restores exactly what the form gave it.
constexpr char kSavedPalette[] = "orsaPaletteBeforeMark";
} // namespace

void markRefused(QWidget *field) {
    if (!isMarkedRefused(field))
        field->setProperty(kSavedPalette, QVariant::fromValue(field->palette()));
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, look::errorBackground());
    palette.setColor(QPalette::Window, look::errorBackground());
    field->setPalette(palette);
}

void clearRefusedMark(QWidget *field) {
    if (!isMarkedRefused(field))
        return;
    field->setPalette(field->property(kSavedPalette).value<QPalette>());
    field->setProperty(kSavedPalette, QVariant());
}

bool isMarkedRefused(const QWidget *field) {
    return field->property(kSavedPalette).isValid();
}

} // namespace orsa
