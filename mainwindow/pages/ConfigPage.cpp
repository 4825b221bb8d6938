#include "ConfigPage.h"

#include "ui_ConfigPage.h"

namespace orsa {

TConfigPage::TConfigPage(TPageHost &host, QWidget *parent)
    : TPage(host, PageConfig, parent), ui(std::make_unique<Ui::TConfigPage>()) {
    ui->setupUi(this);
}

TConfigPage::~TConfigPage() = default;

void TConfigPage::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    TPage::changeEvent(event);
}

} // namespace orsa
