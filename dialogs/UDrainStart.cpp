#include "UDrainStart.h"

#include "ui_UDrainStart.h"

#include "DecimalSpinBox.h"
#include "codec/Codecs.h"
#include "ui/Look.h"

#include <QKeyEvent>

namespace orsa {

TFDrainStart::TFDrainStart(QWidget *parent)
    : TBorderlessDialog(parent), ui(std::make_unique<Ui::TFDrainStart>()) {
    ui->setupUi(this);
    setupFrame({ui->PanBorder, ui->BCPTitle, ui->LbTitle, ui->ImgFClose, look::dialogBackground()});
    setEscapeCloses(true);
    // The full volume becomes a table row: from 60000 l on the sensor would take it for an empty one.
    ui->EdFullVolume->setMaximum(kMaxTableVolume);
    ui->EdFullVolume->installEventFilter(this);
    // Whole litres: a typed decimal sign is refused, and shown to be.
    WatchRefusedKeys(ui->EdFullVolume);
    connect(ui->MBtnDrainStart, &TMyBCP::clicked, this, &QDialog::accept);
    connect(ui->MBtnDrainCancel, &TMyBCP::clicked, this, &QDialog::reject);
}

TFDrainStart::~TFDrainStart() = default;

std::optional<int> TFDrainStart::AskFullVolume(int fullVolume) {
    ui->EdFullVolume->setValue(fullVolume);
    // With the old value selected, the first digit typed replaces it.
    ui->EdFullVolume->selectAll();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return ui->EdFullVolume->value();
}

// Enter in the field starts, as the start button does: the volume is the only thing to give.
bool TFDrainStart::eventFilter(QObject *watched, QEvent *event) {
    if (watched == ui->EdFullVolume && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Turns the typed text into the spin box's value before the dialog closes, since
            // AskFullVolume reads value() afterwards.
            ui->EdFullVolume->interpretText();
            accept();
            // The key has done its work and must not reach the field as well.
            return true;
        }
    }
    return TBorderlessDialog::eventFilter(watched, event);
}

void TFDrainStart::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    TBorderlessDialog::changeEvent(event);
}

} // namespace orsa
