#include "LogPage.h"

#include "ui_LogPage.h"

namespace orsa {

TLogPage::TLogPage(TPageHost &host, QWidget *parent)
    : TPage(host, PageLog, parent), ui(std::make_unique<Ui::TLogPage>()) {
    ui->setupUi(this);
}

TLogPage::~TLogPage() = default;

void TLogPage::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    TPage::changeEvent(event);
}

} // namespace orsa
