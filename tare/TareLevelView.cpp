/*
 * Turns one raw frequency into the texts and colours of the level panel, drawing on the
 * calibration for the level and on the caller's history for steadiness.
 */
#include "TareLevelView.h"

#include "catalog/uresstr.h"

namespace orsa {

TareLevelView renewTareLevel(FreqHistory &history, const TareCalibration &calibration, uint32_t rawFreq) {
    // Added before steady is asked, so the colours take this reading into account. Each call adds
    // an entry, so call it once per reading.
    history.add(rawFreq);
    TareLevelView view;
    view.reading = ComputeLevel(calibration.calibState, calibration.freqEmpty, calibration.freqFull,
                                calibration.freqOutMax, rawFreq);
    view.steady = history.steady();
    view.barRgb = view.steady ? kTareSteadyBarRgb : kTareUnsteadyRgb;
    view.textRgb = view.steady ? kTareSteadyTextRgb : kTareUnsteadyRgb;
    view.levelCaption = msg(msg_dutcmd_leveln) + QString::number(view.reading.n);
    view.freqCaption = msg(msg_dutcmd_freqf) + QString::number(view.reading.f);
    view.percentText = QString::number(view.reading.percent) + u'%';
    view.rawFreqText = QString::number(rawFreq) + msg(msg_mfsc_hz);
    return view;
}

} // namespace orsa
