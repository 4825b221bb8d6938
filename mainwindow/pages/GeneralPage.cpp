#include "GeneralPage.h"

#include "ui_GeneralPage.h"

namespace orsa {

TGeneralPage::TGeneralPage(TPageHost &host, QWidget *parent)
    : TPage(host, PageGeneral, parent), ui(std::make_unique<Ui::TGeneralPage>()) {
    ui->setupUi(this);
}

TGeneralPage::~TGeneralPage() = default;

void TGeneralPage::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    TPage::changeEvent(event);
}

} // namespace orsa
