#pragma once

// Reading a gettext PO catalogue (UTF-8) into the entries a translation uses. Qt Core only.

#include <QList>
#include <QString>
#include <QStringList>

namespace orsa {

struct PoMessage {
    QString context; // msgctxt; empty when the entry has none
    QString source;  // msgid
    QString translation;
};

struct PoCatalog {
    // False when the file could not be read or is not a well-formed UTF-8 catalogue; `messages` is then
    // empty, so a caller never applies half a file.
    bool ok = false;
    QString language; // the header's "Language" field
    // Translated entries only: the header, fuzzy, obsolete, untranslated and plural entries are left out.
    QList<PoMessage> messages;
    // What the reader reported (warnings included), and why a file was refused.
    QStringList problems;
};

PoCatalog readPoCatalog(const QString &path);

} // namespace orsa
