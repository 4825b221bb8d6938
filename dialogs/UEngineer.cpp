#include "UEngineer.h"

#include "ui_UEngineer.h"

#include "ui/Look.h"

#include <QKeyEvent>

namespace orsa {

TFEngineer::TFEngineer(QWidget *parent) : TBorderlessDialog(parent), ui(std::make_unique<Ui::TFEngineer>()) {
    ui->setupUi(this);
    setupFrame({ui->PanBorder, ui->BCPTitle, ui->LbTitle, ui->ImgFClose, look::dialogBackground()});
    setEscapeCloses(true);
    ui->EdEngineer->installEventFilter(this);
    connect(ui->MBtnEngineerOk, &TMyBCP::clicked, this, &QDialog::accept);
    connect(ui->MBtnEngineerCancel, &TMyBCP::clicked, this, &QDialog::reject);
}

TFEngineer::~TFEngineer() = default;

std::optional<QString> TFEngineer::AskName(const QString &name) {
    ui->EdEngineer->setText(name);
    ui->EdEngineer->selectAll();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return ui->EdEngineer->text().simplified();
}

// Enter in the field saves, as the button does: the name is the only thing to give.
bool TFEngineer::eventFilter(QObject *watched, QEvent *event) {
    if (watched == ui->EdEngineer && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return TBorderlessDialog::eventFilter(watched, event);
}

void TFEngineer::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    TBorderlessDialog::changeEvent(event);
}

} // namespace orsa
