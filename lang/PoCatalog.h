#pragma once

// Reading a gettext PO catalogue (UTF-8) into the entries a translation uses. Qt Core only.

#include "files/Outcome.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace orsa {

struct PoMessage {
    QString context; // msgctxt; empty when the entry has none
    QString source;  // msgid
    QString translation;
};

// Not ok when the file could not be read or is not a well-formed UTF-8 catalogue (error: its problems,
// one a line); `messages` is then empty, so a caller never applies half a file.
struct PoCatalog : Outcome {
    QString language; // the header's "Language" field
    // Translated entries only: the header, fuzzy, obsolete, untranslated and plural entries are left out.
    QList<PoMessage> messages;
    // What the reader reported (warnings included), and why a file was refused.
    QStringList problems;
};

PoCatalog readPoCatalog(const QString &path);

} // namespace orsa
