#pragma once

// Page 0 "Общие": selecting a sensor, its identity and live values with the level gauge, the
// settings password, the network address and the operating settings.

#include "mainwindow/Page.h"

#include <memory>

namespace Ui {
class TGeneralPage;
}

namespace orsa {

class TGeneralPage : public TPage {
    Q_OBJECT

public:
    explicit TGeneralPage(TPageHost &host, QWidget *parent = nullptr);
    ~TGeneralPage() override;

protected:
    void changeEvent(QEvent *event) override;

private:
    std::unique_ptr<Ui::TGeneralPage> ui;
};

} // namespace orsa
