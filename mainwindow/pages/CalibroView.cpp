/*
 * Turns a calibration bit mask, a frequency and a stability flag into panel texts and colours,
 * without touching a widget or the sensor.
 */
#include "CalibroView.h"

#include "GeneralView.h"
#include "catalog/uresstr.h"

namespace orsa {

CalibPointView CalibPointOf(uint8_t calibState, uint8_t bit, uint32_t freq) {
    CalibPointView view;
    view.calibrated = (calibState & bit) != 0;
    if (view.calibrated) {
        view.state = msg(msg_mfsc_calibrated);
        view.value = HertzText(freq);
        view.rgb = kCalibGoodRgb;
    } else {
        // The colour keeps the struct's default, kCalibBadRgb, and freq is ignored.
        view.state = msg(msg_mfsc_notcalibrated);
        view.value = msg(msg_mfsc_nodata);
    }
    return view;
}

StabilityView StabilityOf(bool levelStable, uint32_t rawFreq) {
    const QString prefix = msg(levelStable ? msg_mfsc_level_stab : msg_mfsc_level_notstab);
    return {prefix + HertzText(rawFreq), levelStable ? kCalibGoodRgb : kCalibBadRgb};
}

} // namespace orsa
