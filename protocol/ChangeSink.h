#pragma once

// What a sensor operation changed, handed to whoever keeps the service history. The sensor commands
// that change a sensor describe themselves here (which values, from what to what, whether the sensor
// took it), so that the window and orsa-cli record the same entries without code of their own; the
// history is above this layer and only implements the sink. A program without a sink records
// nothing.
//
// Commands run inside a ChangeScope add to that scope's one record (a settings write of several
// steps, a profile's apply, a table transfer, a firmware update); a command outside any scope makes
// a record of its own.

#include "codec/Codecs.h"
#include "protocol/SensorOutcome.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace orsa {

class TDUT;

// The kinds of operation the history keeps. Stored by number: append new kinds at the end.
enum class ChangeOperation : int {
    Snapshot = 0,          // the first identification of a serial number in a day: settings and table
    Settings = 1,          // speed, output mode and interval, averaging, frequency maximum, pull-up
    Address = 2,           // the network address
    Calibration = 3,       // the empty or full point taken, or the calibration reset
    ManualCalibration = 4, // a calibration frequency typed in
    TareWrite = 5,         // the tare table written and committed
    TareClear = 6,
    TareUse = 7, // the table switched on or off
    PasswordChange = 8,
    MasterReset = 9,
    FactoryReset = 10,
    Restart = 11,
    Firmware = 12,
    SerialNumber = 13,
    Delta = 14, // the stability delta
    AnalogOutput = 15,
    ProfileApply = 16,
};

// How the operation ended. Stored by number.
enum class ChangeResult : int {
    Done = 0,    // everything asked was done
    Refused = 1, // the sensor refused (the settings password, the master password); nothing written
    Failed = 2,  // nothing was done
    Partial = 3, // part was done: the record's changes are what was written
};

// One value an operation set. key is a stable name ("speed", "outMode", "outInterval", "filter",
// "freqMax", "pullUp", "address", "freqEmpty", "freqFull", "useTable", "serialNumber", "delta",
// "calibration", "password", ...); before and after are the values as plain numbers or words, empty
// when not known. A password's value is never recorded: its change has both sides empty.
struct ValueChange {
    QString key;
    QString before;
    QString after;
    friend bool operator==(const ValueChange &, const ValueChange &) = default;
};

// The firmware a sensor was updated with.
struct FirmwareChange {
    QString fileName; // the file's name without its folder
    qint64 size = 0;
    QByteArray sha256; // lower-case hexadecimal
    QString versionBefore;
    QString versionAfter; // empty when the sensor was not read after the update
    friend bool operator==(const FirmwareChange &, const FirmwareChange &) = default;
};

// One operation's record: what it was, how it ended, what it set.
struct ChangeRecord {
    ChangeOperation operation = ChangeOperation::Settings;
    ChangeResult result = ChangeResult::Done;
    // The values set, in the order they were written; with Partial only those that were written.
    // A snapshot lists the values found, with before empty.
    QList<ValueChange> changes;
    // The whole table written (TareWrite, ProfileApply with a table, Snapshot); an empty table with
    // hasTable is a cleared one.
    bool hasTable = false;
    QList<TableRow> table;
    std::optional<FirmwareChange> firmware;
    // Words of the operation for the reader, in the language of the moment ("точка «пусто»").
    QString detail;
};

// Where the records go: implemented by the service history. Called on the sensor's thread after
// the operation's last command; it must neither throw nor fail the operation, and reports its own
// trouble (an entry that could not be saved) to the user itself.
class IChangeSink {
public:
    virtual ~IChangeSink() = default;
    virtual void ChangeRecorded(const TDUT &sensor, const ChangeRecord &record) = 0;
    // Called before a command that changes the sensor sends anything: the sink may read what it
    // needs to know of the sensor first (its serial number, the day's snapshot), through a sensor
    // object of its own on the same link, so that the command's own object and frames stay as they
    // were.
    virtual void BeforeChange(TDUT &sensor) { (void)sensor; }
};

// Makes the commands run on sensor while it lives one record of operation, handed to the sensor's
// sink when the scope ends. Its result is made from the commands' own ends (none failed: Done; the
// password refused before anything was written: Refused; a failure after a write: Partial; else
// Failed) unless the operation sets it. A scope in which no command changed or tried to change
// anything records nothing. A scope opened inside another adds to the outer one.
class ChangeScope {
public:
    ChangeScope(TDUT &sensor, ChangeOperation operation);
    ~ChangeScope();
    ChangeScope(const ChangeScope &) = delete;
    ChangeScope &operator=(const ChangeScope &) = delete;

    // The record being made: an operation adds its table, firmware or detail here.
    ChangeRecord &record() { return m_record; }
    // The operation's own verdict, taken over the commands' tally.
    void setResult(ChangeResult result) { m_forced = result; }
    // The verdict from an operation's SensorOutcome (Nothing records nothing).
    void setOutcome(SensorOutcome outcome);
    // Records now instead of at the end (the sensor object must still be alive); idempotent.
    void finish();
    // Whether this scope is the outermost one (the one that records).
    bool outermost() const { return m_outer == nullptr; }

    // Called by the sensor commands.
    void noteDone(const ValueChange &change);
    void noteDoneWithoutValue();
    void noteFailed(bool refused);
    // Marks the record as worth keeping without a change of its own (an operation that ran).
    void noteAttempt() { m_attempted = true; }

private:
    TDUT &m_sensor;
    ChangeScope *m_outer;
    ChangeRecord m_record;
    std::optional<ChangeResult> m_forced;
    bool m_attempted = false;
    bool m_anyDone = false;
    bool m_failed = false;
    bool m_refused = false;
    bool m_nothing = false;
    bool m_finished = false;
};

} // namespace orsa
