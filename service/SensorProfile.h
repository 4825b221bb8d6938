#pragma once

// A sensor profile: the operating settings and the tare table of one configured sensor, kept in a
// small JSON file so that identical tanks are set up from it. The file is versioned; a file is taken
// whole or refused whole, with the reason, before anything is sent to a sensor.

#include "codec/Codecs.h"
#include "files/Outcome.h"
#include "protocol/SettingsWrite.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace orsa {

class TDUT;

// The format's name and the version this program writes and reads.
inline constexpr char kProfileFormat[] = "orsa-sensor-profile";
inline constexpr int kProfileVersion = 1;

struct SensorProfile {
    SettingsEdit settings;
    std::optional<uint8_t> address; // applied only when asked for
    QList<TableRow> table;          // empty: the profile leaves the sensor's table alone
    // Where the profile came from, for the reader of the file; not applied.
    uint32_t serialNumber = 0;
    QDateTime saved;
};

// The profile of a sensor object as read from the sensor (settings, pull-up, serial number) with the
// rows of its tare table.
SensorProfile ProfileOf(const TDUT &sensor, const QList<TableRow> &table);

// The file's text: readable JSON, one key per setting.
QByteArray ProfileToJson(const SensorProfile &profile);

// The profile in text, checked as a sensor would take it: every setting present and in the range the
// General page allows, the table 0..128 rows of whole numbers 0..65535 rising strictly. A failure
// says what is wrong where.
Loaded<SensorProfile> ProfileFromJson(const QByteArray &text);

// The file at path read and checked; a failure names the file.
Loaded<SensorProfile> LoadProfile(const QString &path);
// Replaces the file whole or leaves it as it was; a failure names the file and the reason.
Outcome SaveProfile(const QString &path, const SensorProfile &profile);

} // namespace orsa
