#pragma once

// Page 1 "Калибровка": empty-tank and full-tank calibration, its reset, manual calibration
// frequencies and the level stability.

#include "mainwindow/Page.h"

#include <memory>

class QLabel;

namespace Ui {
class TCalibroPage;
}

namespace orsa {

class TClickLabel;
class TPanel;
struct CalibPointView;

class TCalibroPage : public TPage {
    Q_OBJECT

public:
    explicit TCalibroPage(IPageHost &host, QWidget *parent = nullptr);
    ~TCalibroPage() override;

    // MBtnCalibClick.
    void MenuClick(QObject *sender) override;
    // The stability panel, from a fresh raw-frequency reading.
    void PollTick() override;
    void ReadingsLost() override;
    void Relabel() override;

    void MBtnCalibEmptyClick();
    void MBtnCalibFullClick();
    void MBtnCalibResetClick();
    // Both frequency labels; `label` tells them apart by its Tag (0 full tank, 1 empty tank).
    void LbCalibFullValueClick(QObject *label);

protected:
    void changeEvent(QEvent *event) override;

private:
    void setUpControls();
    void setUpValueLabel(TClickLabel *label, int tag);
    void connectHandlers();

    void refreshColumns();
    void showPoint(const CalibPointView &view, TPanel *const (&panels)[3], QLabel *state, QLabel *value);
    void updateStability();
    // The stability panel greyed (and its text disabled) while the sensor does not answer: a level
    // shown as stable must be a live one before anybody calibrates on it. The next reading gives the
    // colours back.
    void showStabilityLost();
    void calibratePoint(int action, uint8_t kind, uint8_t bit);
    bool askRecalibration(const QString &question);
    void showCalibError(uint8_t calibError);
    // The manual calibration dialog for the point, then the page refreshed; its Result.
    int runManualDialog(int mode);

    std::unique_ptr<Ui::TCalibroPage> ui;
};

} // namespace orsa
