#pragma once

// Page 2 "Тарирование": the tare table editor with the live level, its transfer to and from
// the sensor, spreadsheet import and export, printing.

#include "mainwindow/Page.h"

#include <memory>

namespace Ui {
class TTarirPage;
}

namespace orsa {

class TTarirPage : public TPage {
    Q_OBJECT

public:
    explicit TTarirPage(TPageHost &host, QWidget *parent = nullptr);
    ~TTarirPage() override;

protected:
    void changeEvent(QEvent *event) override;

private:
    std::unique_ptr<Ui::TTarirPage> ui;
};

} // namespace orsa
