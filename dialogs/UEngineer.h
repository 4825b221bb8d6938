#pragma once

// The engineer's name for the service history, asked once: every change made to a sensor is
// recorded with who made it, and a bench shared by a team cannot tell its engineers apart otherwise.

#include "BorderlessDialog.h"

#include <memory>
#include <optional>

namespace Ui {
class TFEngineer;
}

namespace orsa {

class TFEngineer : public TBorderlessDialog {
    Q_OBJECT

public:
    explicit TFEngineer(QWidget *parent = nullptr);
    ~TFEngineer() override;

    // Shows the dialog modally with name in its field; the name entered (trimmed, maybe empty), or
    // nothing when the user skips it.
    std::optional<QString> AskName(const QString &name);

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::TFEngineer> ui;
};

} // namespace orsa
