#include "UTankGeometry.h"

#include "ui_UTankGeometry.h"

#include "DecimalSpinBox.h"
#include "lang/DecimalText.h"
#include "ui/ErrorMark.h"
#include "ui/Look.h"

#include <QCoreApplication>

namespace orsa {

namespace {

// Shapes in the order of the form's list.
constexpr TankShape kShapes[] = {TankShape::Rectangular, TankShape::VerticalCylinder,
                                 TankShape::HorizontalCylinder};

const QColor kRefusalText(200, 0, 0);

// With the interface language's decimal sign, as the table's summary writes it.
QString litresText(double litres) {
    return DecimalText(litres, 1);
}

} // namespace

TFTankGeometry::TFTankGeometry(QWidget *parent)
    : TBorderlessDialog(parent), ui(std::make_unique<Ui::TFTankGeometry>()) {
    ui->setupUi(this);
    setupFrame({ui->PanBorder, ui->BCPTitle, ui->LbTitle, ui->ImgFClose, look::dialogBackground()});
    setEscapeCloses(true);
    ui->EdTableRows->setMinimum(kGeometryMinRows);
    connect(ui->ComboTankShape, &QComboBox::currentIndexChanged, this, &TFTankGeometry::ComboTankShapeChange);
    for (QSpinBox *field : findChildren<QSpinBox *>())
        connect(field, &QSpinBox::valueChanged, this, [this, field] {
            clearRefusedMark(field);
            showPreview();
        });
    for (QDoubleSpinBox *field : findChildren<QDoubleSpinBox *>())
        connect(field, &QDoubleSpinBox::valueChanged, this, [this, field] {
            clearRefusedMark(field);
            showPreview();
        });
    // The sizes and the dead volume watch their own keys; the row count is a whole number.
    WatchRefusedKeys(ui->EdTableRows);
    connect(ui->MBtnGeometryFill, &TMyBCP::clicked, this, &TFTankGeometry::MBtnGeometryFillClick);
    connect(ui->MBtnGeometryCancel, &TMyBCP::clicked, this, &QDialog::reject);
    ComboTankShapeChange();
}

TFTankGeometry::~TFTankGeometry() = default;

GeometryTableRequest TFTankGeometry::Request() const {
    GeometryTableRequest request;
    // The index is clamped because a combo box without a selection gives -1, which then counts as
    // the first shape, Rectangular. The list in the form must keep the order of kShapes.
    request.tank.shape = kShapes[std::clamp(ui->ComboTankShape->currentIndex(), 0, 2)];
    request.tank.lengthMm = ui->EdTankLength->value();
    request.tank.widthMm = ui->EdTankWidth->value();
    request.tank.heightMm = ui->EdTankHeight->value();
    request.tank.diameterMm = ui->EdTankDiameter->value();
    request.probe = {double(ui->EdProbeLength->value()), double(ui->EdProbeOffset->value())};
    request.deadLitres = ui->EdDeadVolume->value();
    request.rows = ui->EdTableRows->value();
    return request;
}

QString TFTankGeometry::SummaryText() const {
    return geometryTableSummary(m_result);
}

// Only the sizes the shape has can be edited.
void TFTankGeometry::ComboTankShapeChange() {
    const TankShape shape = Request().tank.shape;
    const bool rectangular = shape == TankShape::Rectangular;
    const bool lying = shape == TankShape::HorizontalCylinder;
    // A rectangular tank uses length, width and height, a vertical cylinder height and diameter, a
    // horizontal one length and diameter.
    ui->EdTankLength->setEnabled(rectangular || lying);
    ui->EdTankWidth->setEnabled(rectangular);
    ui->EdTankHeight->setEnabled(!lying);
    ui->EdTankDiameter->setEnabled(!rectangular);
    // Marks left from the previous shape are cleared, as they may sit on fields that are now
    // disabled.
    for (QWidget *field : {ui->EdTankLength, ui->EdTankWidth, ui->EdTankHeight, ui->EdTankDiameter})
        clearRefusedMark(field);
    showPreview();
}

// The full tank's volume or, while the input is refused, why: shown as the user types.
void TFTankGeometry::showPreview() {
    const GeometryTableResult preview = tareTableFromGeometry(Request());
    QPalette palette = ui->LbGeometryResult->palette();
    palette.setColor(QPalette::WindowText, preview.ok ? palette.color(QPalette::Text) : kRefusalText);
    ui->LbGeometryResult->setPalette(palette);
    ui->LbGeometryResult->setText(
        preview.ok ? QCoreApplication::translate("TFTankGeometry", "Полный бак: %1 л; строк в таблице: %2")
                         .arg(litresText(preview.fullLitres))
                         .arg(preview.table.rowCount())
                   : preview.error);
}

void TFTankGeometry::MBtnGeometryFillClick() {
    const GeometryTableResult result = tareTableFromGeometry(Request());
    if (!result.ok) {
        showRefusal(result);
        return;
    }
    m_result = result;
    accept();
}

// The reason goes into the result label first, then the marks are set. When no single field is to
// blame, the enabled sizes are marked together: for a horizontal cylinder, length and diameter.
void TFTankGeometry::showRefusal(const GeometryTableResult &result) {
    showPreview();
    if (QWidget *field = fieldOf(result.badField))
        markRefused(field);
    else // the sizes together: the tank is too large or too small
        for (QWidget *size : {ui->EdTankLength, ui->EdTankWidth, ui->EdTankHeight, ui->EdTankDiameter})
            if (size->isEnabled())
                markRefused(size);
}

QWidget *TFTankGeometry::fieldOf(GeometryField field) const {
    switch (field) {
    case GeometryField::Length:
        return ui->EdTankLength;
    case GeometryField::Width:
        return ui->EdTankWidth;
    case GeometryField::Height:
        return ui->EdTankHeight;
    case GeometryField::Diameter:
        return ui->EdTankDiameter;
    case GeometryField::ProbeLength:
        return ui->EdProbeLength;
    case GeometryField::ProbeOffset:
        return ui->EdProbeOffset;
    case GeometryField::DeadVolume:
        return ui->EdDeadVolume;
    case GeometryField::Rows:
        return ui->EdTableRows;
    case GeometryField::None:
        break;
    }
    // Reached for None; showRefusal takes the null pointer to mean that the sizes are wrong
    // together.
    return nullptr;
}

void TFTankGeometry::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // The result line is composed in code, so it has to be built again in the new language.
        showPreview();
    }
    TBorderlessDialog::changeEvent(event);
}

} // namespace orsa
