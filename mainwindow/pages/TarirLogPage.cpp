#include "TarirLogPage.h"

#include "ui_TarirLogPage.h"

namespace orsa {

TTarirLogPage::TTarirLogPage(TPageHost &host, QWidget *parent)
    : TPage(host, PageTarirLog, parent), ui(std::make_unique<Ui::TTarirLogPage>()) {
    ui->setupUi(this);
}

TTarirLogPage::~TTarirLogPage() = default;

void TTarirLogPage::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    TPage::changeEvent(event);
}

} // namespace orsa
