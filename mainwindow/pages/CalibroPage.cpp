#include "CalibroPage.h"

#include "ui_CalibroPage.h"

namespace orsa {

TCalibroPage::TCalibroPage(TPageHost &host, QWidget *parent)
    : TPage(host, PageCalibro, parent), ui(std::make_unique<Ui::TCalibroPage>()) {
    ui->setupUi(this);
}

TCalibroPage::~TCalibroPage() = default;

void TCalibroPage::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    TPage::changeEvent(event);
}

} // namespace orsa
