#pragma once

// Manual calibration: the user types the calibration frequency of the empty or the full tank and the
// dialog writes it to the sensor. `Result` tells the caller what happened: 0 nothing written
// (cancelled or closed), 1 written, 2 the sensor refused or did not answer.

#include "BorderlessDialog.h"

#include <functional>
#include <memory>

namespace Ui {
class TFCalibFreqChange;
}

namespace orsa {

class LinkTurn;
class TDUT;

class TFCalibFreqChange : public TBorderlessDialog {
    Q_OBJECT

public:
    enum Point { ModeEmpty = 0, ModeFull = 1 };
    enum Outcome { ResultNone = 0, ResultWritten = 1, ResultFailed = 2 };

    // sensor is the object written to (the program's DUT); its frequencies fill the field.
    explicit TFCalibFreqChange(TDUT &sensor, QWidget *parent = nullptr);
    ~TFCalibFreqChange() override;

    // `Mode`: the point to set, 0 empty tank, 1 full tank; set before showing.
    int Mode() const { return m_mode; }
    void setMode(int mode) { m_mode = mode; }
    int Result() const { return m_result; }

    // The calibration page's manual step: shows the dialog modally for the point, then runs
    // refreshPage and puts the sensor's CalibError back as the write left it, so that an error shown
    // after the refresh names the write's code and not the refresh's. Returns `Result`.
    int ShowForPoint(int mode, const std::function<void()> &refreshPage);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void showPointTexts();
    void MBtnChangeClick();
    void MBtnCancelClick();
    // False when the key must not reach the field.
    bool EdNewFreqKeyPress(const QKeyEvent &key);

    std::unique_ptr<Ui::TFCalibFreqChange> ui;
    TDUT &m_dut;
    // Clicks that talk to the sensor wait for a free link.
    LinkTurn *m_turn;
    int m_mode = ModeFull;
    int m_result = ResultNone;
    bool m_writing = false;
};

} // namespace orsa
