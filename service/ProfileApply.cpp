/*
 * Compares a stored profile with what a sensor holds, words the differences for the user and
 * writes them to the sensor. ReadSensorSetup() must come first: its result feeds both
 * ProfileChanges(), which lists the differences, and ApplyProfile(), which decides by it whether
 * to write the address and the table. Settings are planned by SettingsWritePlan() in both cases,
 * but when writing they are compared with the sensor object's current values. An apply runs as one
 * transfer under a temporary host and stops at the first write that fails, telling the user what
 * was already written.
 */
#include "ProfileApply.h"

#include "SensorTable.h"
#include "catalog/uresstr.h"
#include "protocol/SensorLink.h"
#include "protocol/TDUT.h"

#include <QCoreApplication>

namespace orsa {

namespace {

QString tr(const char *text) {
    return QCoreApplication::translate("ProfileApply", text);
}

// The name is translated here, so callers pass the marked source text and not an already
// translated one.
ProfileChange change(const char *name, const QString &from, const QString &to) {
    return {tr(name), from, to};
}

QString onOff(bool on) {
    return on ? QCoreApplication::translate("ProfileApply", "вкл")
              : QCoreApplication::translate("ProfileApply", "выкл");
}

// A mode outside 0 to 2 appears as its number, which also keeps the index inside the array.
QString modeName(int mode) {
    static const char *const names[] = {QT_TRANSLATE_NOOP("ProfileApply", "не выдавать данные"),
                                        QT_TRANSLATE_NOOP("ProfileApply", "бинарный"),
                                        QT_TRANSLATE_NOOP("ProfileApply", "символьный")};
    return mode >= 0 && mode < 3 ? tr(names[mode]) : QString::number(mode);
}

// Mind the argument order: the new values come before the old ones. Except for the combined filter
// and frequency step, a line is added without comparing, so a step with equal values would still
// give one; callers pass steps from a write plan or steps they chose themselves.
void stepChanges(SettingsStep step, const SettingsEdit &to, const SettingsEdit &from,
                 QList<ProfileChange> &lines) {
    const auto number = [](auto value) { return QString::number(value); };
    switch (step) {
    case SettingsStep::Speed:
        lines << change(QT_TRANSLATE_NOOP("ProfileApply", "Скорость линии"), number(from.speed),
                        number(to.speed));
        break;
    case SettingsStep::OutInterval:
        lines << change(QT_TRANSLATE_NOOP("ProfileApply", "Интервал выдачи, с"), number(from.outInterval),
                        number(to.outInterval));
        break;
    // One step covers two values, so each is compared: filtering changed from 5 to 10 with the
    // same frequency limit gives one line, both changed give two.
    case SettingsStep::FilterAndFreqMax:
        if (to.filterInterval != from.filterInterval)
            lines << change(QT_TRANSLATE_NOOP("ProfileApply", "Фильтрация, с"), number(from.filterInterval),
                            number(to.filterInterval));
        if (to.freqOutMax != from.freqOutMax)
            lines << change(QT_TRANSLATE_NOOP("ProfileApply", "Частотный выход, Гц"), number(from.freqOutMax),
                            number(to.freqOutMax));
        break;
    case SettingsStep::OutMode:
        lines << change(QT_TRANSLATE_NOOP("ProfileApply", "Режим выдачи"), modeName(from.outMode),
                        modeName(to.outMode));
        break;
    case SettingsStep::PullUp:
        lines << change(QT_TRANSLATE_NOOP("ProfileApply", "Подтяжка"), onOff(from.pullUp), onOff(to.pullUp));
        break;
    }
}

// Lines follow the order of the write plan, so the user reads them in the order the settings are
// written.
void settingsChanges(const SettingsEdit &to, const SettingsEdit &from, QList<ProfileChange> &lines) {
    for (const SettingsStep step : SettingsWritePlan(to, from))
        stepChanges(step, to, from, lines);
}

bool tableDiffers(const QList<TableRow> &wanted, const QList<TableRow> &current) {
    if (wanted.isEmpty())
        return false; // the profile holds no table: the sensor's stays
    // Given both ends of both lists, the comparison treats tables of different length as
    // different. Row order counts too: the same rows in another order make a difference.
    return !std::equal(
        wanted.cbegin(), wanted.cend(), current.cbegin(), current.cend(),
        [](const TableRow &a, const TableRow &b) { return a.Volume == b.Volume && a.Value == b.Value; });
}

// Needs the caller's consent, an address in the profile and a different value. A true result
// therefore guarantees that the optional address may be dereferenced, and the callers below rely
// on that.
bool addressDiffers(const SensorProfile &profile, const SensorSetup &state, bool withAddress) {
    return withAddress && profile.address && *profile.address != state.address;
}

// The sensor object's host for the time of an apply: everything as the real host does it, except
// that settings stamps report the profile's settings instead of the page's controls.
class ProfileStampHost : public IDutHost {
public:
    // The inner host may be null, and the forwarding methods check for it. The settings are
    // copied, so they stay the same for the whole apply.
    ProfileStampHost(IDutHost *inner, const SettingsEdit &settings) : m_inner(inner), m_selection(settings) {}
    void StatMsg(int kind, const QString &text) override {
        if (m_inner)
            m_inner->StatMsg(kind, text);
    }
    QString SettingsPassword() const override { return m_inner ? m_inner->SettingsPassword() : QString(); }
    void MarkPasswordRefused() override {
        if (m_inner)
            m_inner->MarkPasswordRefused();
    }
    SettingsEdit CurrentSettings() const override { return m_selection; }
    bool PortFailed() override { return m_inner && m_inner->PortFailed(); }

private:
    IDutHost *m_inner;
    SettingsEdit m_selection;
};

// Puts the sensor object's own host back however the apply ends.
class HostSwap {
public:
    HostSwap(TDUT &sensor, IDutHost *stand) : m_sensor(sensor), m_own(sensor.host()) {
        sensor.setHost(stand);
    }
    ~HostSwap() { m_sensor.setHost(m_own); }
    // A copy would restore the host a second time, possibly after another one had been set.
    HostSwap(const HostSwap &) = delete;
    HostSwap &operator=(const HostSwap &) = delete;

private:
    TDUT &m_sensor;
    IDutHost *m_own;
};

bool writeSettings(TDUT &sensor, const SettingsEdit &wanted, QList<ProfileChange> &written) {
    // A copy taken once before the first write, so the plan and the reported old values all refer
    // to the state at the start.
    const SettingsEdit before = SettingsEditOf(sensor);
    for (const SettingsStep step : SettingsWritePlan(wanted, before)) {
        // A step enters the written list only after it succeeded; the first failure ends the loop
        // and leaves the later steps unwritten.
        if (WriteSettingsStep(sensor, step, wanted)) {
            stepChanges(step, wanted, before, written);
            continue;
        }
        // A failed pull-up write gets its error message here; for the other steps this function
        // adds none.
        if (step == SettingsStep::PullUp && sensor.host())
            sensor.host()->StatMsg(StatError, msg(msg_mfsc_savesett_err));
        return false;
    }
    return true;
}

} // namespace

// The pull-up is read separately, after identification has succeeded. A skipped identification
// fails without the no-reply message.
SensorOutcome ReadSensorSettings(TDUT &sensor) {
    if (!sensor.Identify()) {
        // Identification reports nothing itself: a search asks silent addresses with it.
        if (sensor.host() && !sensor.Skipped())
            sensor.host()->StatMsg(StatError, sensor.NoValidReplyText());
        return SensorOutcome::Failed;
    }
    return sensor.ReadPullUp() ? SensorOutcome::Done : SensorOutcome::Failed;
}

SensorOutcome ReadSensorSetup(TDUT &sensor, SensorSetup &state) {
    // One transfer: polling skips its ticks until it ends.
    const SensorLink::Hold hold(sensor.link());
    if (const SensorOutcome settings = ReadSensorSettings(sensor); settings != SensorOutcome::Done)
        return settings;
    // The table goes straight into the caller's state, while settings and address follow only on
    // success; after a failure the state must not be used as a whole.
    if (const SensorOutcome table = ReadSensorTable(sensor, state.table); table != SensorOutcome::Done)
        return table;
    state.settings = SettingsEditOf(sensor);
    state.address = sensor.Address;
    return SensorOutcome::Done;
}

QList<ProfileChange> SettingsStepChanges(SettingsStep step, const SettingsEdit &to,
                                         const SettingsEdit &from) {
    QList<ProfileChange> lines;
    stepChanges(step, to, from, lines);
    return lines;
}

ProfileChange AddressChange(uint8_t from, uint8_t to) {
    return change(QT_TRANSLATE_NOOP("ProfileApply", "Адрес"), QString::number(from), QString::number(to));
}

// An empty list gives an empty text, which the apply takes as the sign that there is nothing to
// tell.
QString WrittenBeforeStopText(const QList<ProfileChange> &written) {
    if (written.isEmpty())
        return {};
    QStringList lines;
    for (const ProfileChange &change : written)
        lines << change.line();
    return msg(msg_sett_written_part) + lines.join(QStringLiteral("; "));
}

QString ProfileChange::line() const {
    // All three values go in with one call, so a percent sign and digit inside a name or value is
    // not replaced in turn. An address change reads "Адрес: 1 → 5".
    return QStringLiteral("%1: %2 → %3").arg(name, from, to);
}

QList<ProfileChange> ProfileChanges(const SensorProfile &profile, const SensorSetup &state,
                                    bool withAddress) {
    QList<ProfileChange> lines;
    if (addressDiffers(profile, state, withAddress))
        lines << AddressChange(state.address, *profile.address);
    settingsChanges(profile.settings, state.settings, lines);
    // Only row counts are shown, so a table of equal length with other volumes appears as "20 →
    // 20" and is still a change to be written.
    if (tableDiffers(profile.table, state.table))
        lines << change(QT_TRANSLATE_NOOP("ProfileApply", "Тарировочная таблица, строк"),
                        QString::number(state.table.size()), QString::number(profile.table.size()));
    return lines;
}

QString ProfileChangesQuestion(const QList<ProfileChange> &changes) {
    QStringList lines{msg(msg_prof_apply_query)};
    for (const ProfileChange &change : changes)
        lines << change.line();
    return lines.join(QLatin1Char('\n'));
}

// Asks at the given address over the same link, port and speed; the caller's sensor object keeps
// its own address and host.
bool AddressAnswers(const TDUT &sensor, uint8_t address) {
    // A sensor object of its own, without a host: a silent address is the expected answer here.
    TDUT probe(sensor.link());
    probe.PortName = sensor.PortName;
    probe.Speed = sensor.Speed;
    probe.Address = address;
    return probe.Identify();
}

// Gives the very test the apply uses, so the answer matches whether an address will be written.
bool ProfileMovesAddress(const SensorProfile &profile, const SensorSetup &state, bool withAddress) {
    return addressDiffers(profile, state, withAddress);
}

namespace {

SensorOutcome applyProfile(TDUT &sensor, const SensorProfile &profile, const SensorSetup &state,
                           bool withAddress, const std::function<void(int, int)> &progress) {
    // The whole apply is one transfer: polling skips its ticks until it ends.
    const SensorLink::Hold hold(sensor.link());
    ProfileStampHost stampHost(sensor.host(), profile.settings);
    const HostSwap swap(sensor, &stampHost);
    // Checked before the first write, so a refusal leaves address, settings and table as they
    // were.
    if (!sensor.SettingsPasswordAccepted())
        return SensorOutcome::Refused;
    QList<ProfileChange> written;
    // A write that fails leaves the ones before it in the sensor (it may now run at another speed):
    // the user is told which.
    const auto failed = [&] {
        if (const QString text = WrittenBeforeStopText(written); !text.isEmpty() && sensor.host())
            sensor.host()->StatMsg(StatInfo, text);
        return SensorOutcome::Failed;
    };
    if (addressDiffers(profile, state, withAddress)) {
        if (!sensor.WriteAddress(*profile.address))
            return failed();
        written << AddressChange(state.address, *profile.address);
    }
    if (!writeSettings(sensor, profile.settings, written))
        return failed();
    // The table comes last, and any outcome but Done is returned as Failed. The text about what
    // was written then names the address and settings but not table rows that may have gone
    // through.
    if (tableDiffers(profile.table, state.table) &&
        WriteSensorTable(sensor, profile.table, progress) != SensorOutcome::Done)
        return failed();
    return SensorOutcome::Done;
}

} // namespace

SensorOutcome ApplyProfile(TDUT &sensor, const SensorProfile &profile, const SensorSetup &state,
                           bool withAddress, const std::function<void(int, int)> &progress) {
    // Returns before the scope below is opened, so an apply with no differences neither writes nor
    // opens a history entry.
    if (ProfileChanges(profile, state, withAddress).isEmpty())
        return SensorOutcome::Nothing;
    // One entry of the service history for the whole apply, with every value it wrote.
    ChangeScope change(sensor, ChangeOperation::ProfileApply);
    const SensorOutcome outcome = applyProfile(sensor, profile, state, withAddress, progress);
    // Has to be set before the function returns, because the scope object ends there.
    change.setOutcome(outcome);
    return outcome;
}

} // namespace orsa
