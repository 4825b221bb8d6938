#pragma once

// Page 1 "Калибровка": empty-tank and full-tank calibration, its reset, manual calibration
// frequencies and the level stability.

#include "mainwindow/Page.h"

#include <memory>

namespace Ui {
class TCalibroPage;
}

namespace orsa {

class TCalibroPage : public TPage {
    Q_OBJECT

public:
    explicit TCalibroPage(TPageHost &host, QWidget *parent = nullptr);
    ~TCalibroPage() override;

protected:
    void changeEvent(QEvent *event) override;

private:
    std::unique_ptr<Ui::TCalibroPage> ui;
};

} // namespace orsa
