// info, live: what the sensor is and what it measures.

#include "CliArgs.h"
#include "CliCommands.h"
#include "CliContext.h"
#include "Session.h"
#include "catalog/uresstr.h"
#include "prototext/ChangeLogText.h"
#include "prototext/ProtocolTexts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QThread>

namespace orsa::cli {

namespace {

// Shows what a sensor is and streams what it measures. RunInfo opens the sensor, gives the values
// already held by the sensor object, then reads the rest step by step, unless the sensor is in its
// bootloader. RunLive takes samples in a loop with a pause between them. The helpers fill the
// sensor object by a read and only then pass its fields to the output, so each read must stay
// ahead of the lines that use it.
constexpr int kLiveIntervalMs = 1000;
// A million samples are eleven days at one a second: more is a typing error, not a wish.
constexpr uint32_t kMaxLiveCount = 1000000;

QString onOff(bool on) {
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

// Makes no reads of its own: it relies on OpenSensor having filled the fields, so it must be
// called after that has succeeded.
void showSettings(CliOutput &out, const TDUT &dut) {
    out.value(QStringLiteral("port"), dut.PortName);
    out.value(QStringLiteral("address"), dut.Address);
    out.value(QStringLiteral("speed"), qint64(dut.Speed));
    out.value(QStringLiteral("bootloader"), dut.BootMode == 1, dut.BootMode == 1 ? "yes" : "no");
    // The identifier this PC stamps into the sensor's change log, to find its own changes there.
    out.value(QStringLiteral("pcId"), PcIdText(dut.PcId));
    // In the bootloader the output settings below are left out.
    if (dut.BootMode == 1)
        return;
    out.value(QStringLiteral("mode"), dut.OutMode);
    out.value(QStringLiteral("interval"), dut.OutInterval);
    out.value(QStringLiteral("filter"), dut.FilterInterval);
    out.value(QStringLiteral("freqmax"), dut.FreqOutMax);
}

// The reads after identification; false at the first that fails.
bool showDetails(CliOutput &out, TDUT &dut) {
    if (!dut.ReadSerialNumber())
        return false;
    // The readable form is padded to nine digits, so 12345 shows as 000012345, while JSON keeps
    // the plain number. qint64 holds the full unsigned 32-bit range; an int would turn 3000000000
    // negative.
    out.value(QStringLiteral("serial"), qint64(dut.SerialNumber),
              QStringLiteral("%1").arg(dut.SerialNumber, 9, 10, QLatin1Char('0')));
    if (!dut.ReadFirmwareInfo())
        return false;
    out.value(QStringLiteral("firmware"), dut.FwVersion + QStringLiteral(" - ") + dut.FwDate);
    if (!dut.ReadPullUp())
        return false;
    out.value(QStringLiteral("pullup"), dut.PullUp, onOff(dut.PullUp));
    if (!dut.ReadCalibState() || !dut.ReadCalibFreqs())
        return false;
    // Bit 0 marks the empty point and bit 1 the full one: a state of 2 means only full is
    // calibrated, 3 means both.
    const bool empty = dut.CalibState & 1;
    const bool full = dut.CalibState & 2;
    out.value(QStringLiteral("calibratedEmpty"), empty,
              empty ? msg(msg_mfsc_calibrated) : msg(msg_mfsc_notcalibrated));
    out.value(QStringLiteral("freqEmpty"), qint64(dut.FreqEmpty),
              QString::number(dut.FreqEmpty) + msg(msg_mfsc_hz));
    out.value(QStringLiteral("calibratedFull"), full,
              full ? msg(msg_mfsc_calibrated) : msg(msg_mfsc_notcalibrated));
    out.value(QStringLiteral("freqFull"), qint64(dut.FreqFull),
              QString::number(dut.FreqFull) + msg(msg_mfsc_hz));
    out.value(QStringLiteral("tableRows"), dut.TableRows);
    if (!dut.ReadDeltaStab())
        return false;
    out.value(QStringLiteral("delta"), dut.DeltaStab);
    return true;
}

// Waits between two samples while the serial link keeps working.
void pause(int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    // Sleeps in slices of 10 ms and runs Qt's pending events after each; one long sleep would
    // leave them waiting for the whole interval. The pause can therefore last slightly longer than
    // asked.
    while (clock.elapsed() < milliseconds) {
        QThread::msleep(10);
        QCoreApplication::processEvents();
    }
}

bool showSample(CliOutput &out, TDUT &dut) {
    // Both reads come before any output, so a failure leaves no half-printed sample.
    if (!dut.ReadLiveData() || !dut.ReadRawFreq())
        return false;
    const LiveDataTexts texts = FormatLiveData(dut.Temperature, dut.LevelN, dut.FreqF);
    const QString raw = QString::number(dut.RawFreq) + msg(msg_mfsc_hz);
    const int percent = LevelPercent(dut.LevelN);
    if (out.json()) {
        // JSON gathers the samples in an array for the closing object; the readable lines below go
        // out at once, so a long run can be followed.
        out.append(QStringLiteral("samples"), QJsonObject{{QStringLiteral("n"), dut.LevelN},
                                                          {QStringLiteral("f"), dut.FreqF},
                                                          {QStringLiteral("temperature"), dut.Temperature},
                                                          {QStringLiteral("rawFreq"), qint64(dut.RawFreq)},
                                                          {QStringLiteral("stable"), dut.LevelStable},
                                                          {QStringLiteral("percent"), percent}});
        return true;
    }
    out.line(QString(), texts.level);
    out.line(QString(), texts.frequency);
    out.line(QString(), texts.temperature);
    out.line(QString(), msg(dut.LevelStable ? msg_mfsc_level_stab : msg_mfsc_level_notstab) + raw);
    out.line(QString(), QString::number(percent) + QLatin1Char('%'));
    return true;
}

} // namespace

int RunInfo(CliContext &context, const QStringList &args) {
    if (!args.isEmpty())
        return context.usageError(QStringLiteral("info"),
                                  QCoreApplication::translate("CliUsage", "у info нет аргументов"));
    if (const int status = OpenSensor(context, true); status != ExitOk)
        return status;
    TDUT &dut = context.dut;
    showSettings(context.output, dut);
    // A sensor in its bootloader is a valid answer, not a failure: the command says so and
    // succeeds without the detailed reads.
    if (dut.BootMode == 1) {
        context.host.StatMsg(StatInfo, msg(msg_mfsc_sensinbldr));
        return ExitOk;
    }
    return showDetails(context.output, dut) ? ExitOk : ExitSensor;
}

int RunLive(CliContext &context, const QStringList &arguments) {
    QStringList args = arguments;
    std::optional<QString> countText;
    if (!TakeOption(args, QStringLiteral("--count"), countText) || !args.isEmpty())
        return context.usageError(QStringLiteral("live"),
                                  QCoreApplication::translate("CliUsage", "неверные аргументы"));
    // Without --count one sample is taken. The lower bound is 1, so "--count 0" is refused rather
    // than succeeding with nothing read.
    const auto count = countText ? ParseNumber(*countText, 1, kMaxLiveCount) : std::optional<uint32_t>(1);
    if (!count)
        return context.usageError(
            QStringLiteral("live"),
            QCoreApplication::translate("CliUsage", "--count должен быть 1..%1").arg(kMaxLiveCount));
    if (const int status = OpenSensor(context); status != ExitOk)
        return status;
    for (uint32_t i = 0; i < *count; ++i) {
        // Samples nobody can read are not worth taking; the lost output fails the run by itself.
        if (StandardOutputLost())
            break;
        // No wait before the first sample or after the last: three samples have two pauses.
        // Reading time comes on top, so samples start a little more than a second apart.
        if (i > 0)
            pause(kLiveIntervalMs);
        // Ends the run at the first failed read; readable samples printed before it stay on the
        // terminal.
        if (!showSample(context.output, context.dut))
            return ExitSensor;
    }
    return ExitOk;
}

} // namespace orsa::cli
