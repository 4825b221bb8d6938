#pragma once

// Page 6 "Логирование": two sensors at addresses 3 and 5 logged side by side into "OrsaLOG.txt".
// Offered in the menu only in service mode.

#include "mainwindow/Page.h"

#include <memory>

namespace Ui {
class TTarirLogPage;
}

namespace orsa {

class TTarirLogPage : public TPage {
    Q_OBJECT

public:
    explicit TTarirLogPage(TPageHost &host, QWidget *parent = nullptr);
    ~TTarirLogPage() override;

protected:
    void changeEvent(QEvent *event) override;

private:
    std::unique_ptr<Ui::TTarirLogPage> ui;
};

} // namespace orsa
