#include "ServicePage.h"

#include "ui_ServicePage.h"

namespace orsa {

TServicePage::TServicePage(TPageHost &host, QWidget *parent)
    : TPage(host, PageService, parent), ui(std::make_unique<Ui::TServicePage>()) {
    ui->setupUi(this);
}

TServicePage::~TServicePage() = default;

void TServicePage::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    TPage::changeEvent(event);
}

} // namespace orsa
