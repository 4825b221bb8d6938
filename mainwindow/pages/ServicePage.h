#pragma once

// Page 4 "Сервис": password change and reset, firmware update, factory reset, restart and the
// analog output.

#include "mainwindow/Page.h"

#include <memory>

namespace Ui {
class TServicePage;
}

namespace orsa {

class TServicePage : public TPage {
    Q_OBJECT

public:
    explicit TServicePage(TPageHost &host, QWidget *parent = nullptr);
    ~TServicePage() override;

protected:
    void changeEvent(QEvent *event) override;

private:
    std::unique_ptr<Ui::TServicePage> ui;
};

} // namespace orsa
