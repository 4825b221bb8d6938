#pragma once

// The start of taring by draining: the user confirms that the tank is full and gives its full
// volume; each row added afterwards goes in at the top of the table with the volume less the step.

#include "BorderlessDialog.h"

#include <memory>
#include <optional>

namespace Ui {
class TFDrainStart;
}

namespace orsa {

class TFDrainStart : public TBorderlessDialog {
    Q_OBJECT

public:
    explicit TFDrainStart(QWidget *parent = nullptr);
    ~TFDrainStart() override;

    // Shows the dialog modally with fullVolume in its field; the volume entered, or nothing when
    // the user cancels.
    std::optional<int> AskFullVolume(int fullVolume);

protected:
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::TFDrainStart> ui;
};

} // namespace orsa
