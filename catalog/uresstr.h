#pragma once

// The message catalogue: every text the program shows that follows the interface language, named by
// an identifier beginning with msg_. Each entry keeps its Russian default and a current text; the
// current text equals the default until a translation replaces it. Used on the GUI thread only.

#include <QAnyStringView>
#include <QLatin1String>
#include <QList>
#include <QString>

#include <optional>

namespace orsa {

// The identifiers, in catalogue order; `MsgCount` is the number of entries.
enum MsgId : int {
#define ORSA_MSG(name, text) name,
#include "catalog/uresstr_entries.inc"
#undef ORSA_MSG
    MsgCount
};

// The current text of an entry.
QString msg(MsgId id);
// The built-in Russian text of an entry.
QString msgDefault(MsgId id);
// The identifier as written in catalogue files, e.g. "msg_dutcmd_data_err".
QLatin1String msgName(MsgId id);
// The entry of that identifier, if there is one.
std::optional<MsgId> msgIdByName(QAnyStringView name);

// Replaces the current text of an entry.
void setTranslation(MsgId id, const QString &text);
// Same by identifier name; false (and nothing changed) when no entry has that name.
bool setTranslation(QAnyStringView name, const QString &text);
// Brings every current text back to its default.
void resetToDefaults();

struct MsgEntry {
    MsgId id;
    QLatin1String name;
    QString defaultText;
    QString currentText;
};

// All entries in catalogue order.
QList<MsgEntry> msgEntries();

} // namespace orsa
