#pragma once

// Putting a profile into a sensor: what would change (shown before anything is written) and the
// writes themselves, in the General page's order with the change stamps the pages send.

#include "SensorProfile.h"
#include "protocol/SensorOutcome.h"
#include "protocol/SettingsWrite.h"

#include <QStringList>

namespace orsa {

class TDUT;

// What the sensor holds now, as far as a profile touches it.
struct SensorSetup {
    SettingsEdit settings;
    uint8_t address = 0;
    QList<TableRow> table;
};

// Reads the operating settings and the pull-up into the sensor object: as the sensor has them now,
// not as they were at selection. Done, or Failed when a read failed.
SensorOutcome ReadSensorSettings(TDUT &sensor);

// Reads the settings, the pull-up and the tare table into state and the sensor object: Done, Failed
// when a read failed, Damaged when the table the sensor reports cannot be.
SensorOutcome ReadSensorSetup(TDUT &sensor, SensorSetup &state);

// A value that differs between a profile and a sensor.
struct ProfileChange {
    QString name; // "Скорость линии"
    QString from; // as the sensor has it
    QString to;   // as the profile has it

    // "Скорость линии: 19200 → 115200".
    QString line() const;
};

// One change per value that differs, in the order of the writes; the table as one change of its row
// count. The address counts only with withAddress. Empty: nothing to write.
QList<ProfileChange> ProfileChanges(const SensorProfile &profile, const SensorSetup &state, bool withAddress);

// The changes one settings write step makes, from the settings `from` to `to`: one per value of the
// step that differs.
QList<ProfileChange> SettingsStepChanges(SettingsStep step, const SettingsEdit &to, const SettingsEdit &from);
// The change of the sensor's network address.
ProfileChange AddressChange(uint8_t from, uint8_t to);

// What a series of writes that stopped part-way had already put into the sensor: "Запись прервана;
// в датчик уже записано: Скорость линии: 19200 → 38400; ...". Empty when nothing was written.
QString WrittenBeforeStopText(const QList<ProfileChange> &written);

// The question asked before an apply: "В датчике будет изменено:" and one line per change with both
// values, as the command-line tool lists them ("Скорость линии: 19200 → 38400").
QString ProfileChangesQuestion(const QList<ProfileChange> &changes);

// True when a sensor answers at address on the sensor object's line and speed: moving another sensor
// there would leave two on one address, neither reachable afterwards. Reports nothing.
bool AddressAnswers(const TDUT &sensor, uint8_t address);

// True when the apply would move the sensor to an address that differs from its own.
bool ProfileMovesAddress(const SensorProfile &profile, const SensorSetup &state, bool withAddress);

// Writes what differs between profile and state: the settings password is checked first; then the
// address (only withAddress), the settings in the General page's order, the tare table and its
// commit. The settings stamps report the profile's settings, as the page's stamps report its
// controls. progress follows each table block. Done: everything that differed was written; Nothing:
// nothing differed, nothing was sent; Refused: the settings password; Failed: a write failed, what
// came before it stays written, and the host is told what that was.
SensorOutcome ApplyProfile(TDUT &sensor, const SensorProfile &profile, const SensorSetup &state,
                           bool withAddress, const std::function<void(int done, int total)> &progress = {});

} // namespace orsa
