#pragma once

// The change log for --json: the summary and each record as fields, not as the formatted text of
// the log window.

#include "codec/Codecs.h"

#include <QJsonObject>

namespace orsa::cli {

// {"powerOnCount", "changeCount", "workTimeHours"}.
QJsonObject LogSummaryJson(const LogSummary &summary);

// {"number", "time" (ISO 8601, the sensor's local time), "pcId", "type", "description", "fields"},
// the fields named by the change type; a damaged record gives {"number", "damaged": true}.
QJsonObject LogRecordJson(int number, const LogRecord &record);

} // namespace orsa::cli
