#pragma once

// The sensor passport: one document per installed sensor with its identity, settings, calibration,
// tare table, change-log summary and last changes, the date, and the installation's vehicle, tank and
// engineer. Read from the sensor here and turned into labelled texts; printing lays those out.

#include "codec/Codecs.h"
#include "protocol/SensorOutcome.h"
#include "protocol/SettingsWrite.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace orsa {

class TDUT;

// The installation, as the engineer types it; empty fields print as lines to fill in by hand.
struct PassportFields {
    QString vehicle;
    QString tank;
    QString engineer;
};

// How many of the newest change-log records the passport lists.
inline constexpr int kPassportLastChanges = 5;

struct PassportData {
    uint32_t serialNumber = 0;
    QString fwVersion;
    QString fwDate;
    uint8_t address = 0;
    SettingsEdit settings;
    uint8_t calibState = 0;
    uint32_t freqEmpty = 0;
    uint32_t freqFull = 0;
    QList<TableRow> table;
    LogSummary log;
    QStringList lastChanges; // change-log lines, oldest first
    QDateTime date;
    PassportFields fields;
};

// Reads everything a passport shows from a selected sensor: Done, or Failed / Damaged as the read
// that met it; data then holds what was read so far.
SensorOutcome ReadPassport(TDUT &sensor, PassportData &data);

// One labelled block of the document: a title and its rows of label and value.
struct PassportSection {
    QString title;
    QList<std::pair<QString, QString>> rows;
};

// The blocks of the first page, in order, with the texts of the current language.
QList<PassportSection> PassportSections(const PassportData &data);

// The document's file name proposed for a sensor: "passport-000012345.pdf".
QString PassportFileName(uint32_t serialNumber);

} // namespace orsa
