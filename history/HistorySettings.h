#pragma once

// The service history's settings in Form.ini, section "History": "Engineer" (the name entries are
// recorded under) and "Url" (a shared PostgreSQL server, "postgresql://user@host/db"). The window
// asks the engineer's name once and stores it here; orsa-cli takes --engineer and --history over
// them.

#include <QString>

namespace orsa {

struct HistorySettings {
    QString engineer;
    QString url;
};

HistorySettings LoadHistorySettings(const QString &path = QStringLiteral("Form.ini"));
// Writes the two values into the file, keeping its other sections.
void SaveHistorySettings(const HistorySettings &settings, const QString &path = QStringLiteral("Form.ini"));

} // namespace orsa
