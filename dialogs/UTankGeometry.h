#pragma once

// A tare table calculated from the tank's shape: the user gives the shape and its inner sizes, the
// probe's mounting and the number of rows; the dialog shows the full tank's volume as the values
// change, and on "Заполнить таблицу" keeps the table for the tare page's grid. Refused input marks
// its field and says why; the dialog then stays open.

#include "BorderlessDialog.h"
#include "tare/GeometryTable.h"

#include <memory>

namespace Ui {
class TFTankGeometry;
}

namespace orsa {

class TFTankGeometry : public TBorderlessDialog {
    Q_OBJECT

public:
    explicit TFTankGeometry(QWidget *parent = nullptr);
    ~TFTankGeometry() override;

    // What the fields describe now.
    GeometryTableRequest Request() const;
    // The table of the last accepted "Заполнить таблицу".
    const GeometryTableResult &Result() const { return m_result; }
    // The status-line report of an accepted table: its rows and the full tank's volume.
    QString SummaryText() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void ComboTankShapeChange();
    void MBtnGeometryFillClick();
    void showPreview();
    void showRefusal(const GeometryTableResult &result);
    QWidget *fieldOf(GeometryField field) const;

    std::unique_ptr<Ui::TFTankGeometry> ui;
    GeometryTableResult m_result;
};

} // namespace orsa
