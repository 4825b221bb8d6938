#pragma once

// Page 3 "Журнал": the sensor's change-log summary, loading the whole log as text and saving it.

#include "mainwindow/Page.h"

#include <memory>

namespace Ui {
class TLogPage;
}

namespace orsa {

class TLogPage : public TPage {
    Q_OBJECT

public:
    explicit TLogPage(TPageHost &host, QWidget *parent = nullptr);
    ~TLogPage() override;

protected:
    void changeEvent(QEvent *event) override;

private:
    std::unique_ptr<Ui::TLogPage> ui;
};

} // namespace orsa
