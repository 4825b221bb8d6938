#include "TarirPage.h"

#include "ui_TarirPage.h"

namespace orsa {

TTarirPage::TTarirPage(TPageHost &host, QWidget *parent)
    : TPage(host, PageTarir, parent), ui(std::make_unique<Ui::TTarirPage>()) {
    ui->setupUi(this);
}

TTarirPage::~TTarirPage() = default;

void TTarirPage::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    TPage::changeEvent(event);
}

} // namespace orsa
