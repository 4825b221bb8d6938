#pragma once

// Page 5 "Служебно", the technological page: serial number, calibration frequencies, averaging
// delta and the choice of the data-log file. Offered in the menu only in service mode.

#include "mainwindow/Page.h"

#include <memory>

namespace Ui {
class TConfigPage;
}

namespace orsa {

class TConfigPage : public TPage {
    Q_OBJECT

public:
    explicit TConfigPage(TPageHost &host, QWidget *parent = nullptr);
    ~TConfigPage() override;

protected:
    void changeEvent(QEvent *event) override;

private:
    std::unique_ptr<Ui::TConfigPage> ui;
};

} // namespace orsa
