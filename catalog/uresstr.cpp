/*
 * Holds the message catalogue as two arrays indexed by MsgId: the constant built-in texts and the
 * replaceable current texts. The built-in table expands the same entries list as the enum, so
 * position i in it belongs to identifier i. Names are resolved through a hash built on first use,
 * and the setter by name ends in the setter by identifier.
 */
#include "uresstr.h"

#include <QHash>

#include <array>
#include <iterator>

namespace orsa {

namespace {

struct BuiltIn {
    const char *name;
    const char *text; // UTF-8
};

constexpr BuiltIn kBuiltIn[] = {
#define ORSA_MSG(name, text) {#name, text},
#include "catalog/uresstr_entries.inc"
#undef ORSA_MSG
};

static_assert(std::size(kBuiltIn) == MsgCount, "every identifier needs exactly one built-in text");

bool isValid(MsgId id) {
    return id >= 0 && id < MsgCount;
}

using TextTable = std::array<QString, MsgCount>;

// Filled from the built-in texts on the first call, so a translation set before any read still
// lands in a complete table.
TextTable &currentTexts() {
    static TextTable texts = [] {
        TextTable table;
        for (int i = 0; i < MsgCount; ++i)
            table[i] = QString::fromUtf8(kBuiltIn[i].text);
        return table;
    }();
    return texts;
}

const QHash<QString, MsgId> &idsByName() {
    static const QHash<QString, MsgId> ids = [] {
        QHash<QString, MsgId> map;
        map.reserve(MsgCount);
        for (int i = 0; i < MsgCount; ++i)
            map.insert(QString::fromLatin1(kBuiltIn[i].name), MsgId(i));
        return map;
    }();
    return ids;
}

} // namespace

// An identifier out of range, MsgCount included, gives an empty string instead of an access past
// the array's end.
QString msg(MsgId id) {
    return isValid(id) ? currentTexts()[id] : QString();
}

QString msgDefault(MsgId id) {
    return isValid(id) ? QString::fromUtf8(kBuiltIn[id].text) : QString();
}

QLatin1String msgName(MsgId id) {
    return isValid(id) ? QLatin1String(kBuiltIn[id].name) : QLatin1String();
}

std::optional<MsgId> msgIdByName(QAnyStringView name) {
    const auto &ids = idsByName();
    const auto it = ids.constFind(name.toString());
    if (it == ids.constEnd())
        return std::nullopt;
    return *it;
}

void setTranslation(MsgId id, const QString &text) {
    if (isValid(id))
        currentTexts()[id] = text;
}

bool setTranslation(QAnyStringView name, const QString &text) {
    const std::optional<MsgId> id = msgIdByName(name);
    if (!id)
        return false;
    setTranslation(*id, text);
    return true;
}

// Also undoes entries a new translation would not mention.
void resetToDefaults() {
    for (int i = 0; i < MsgCount; ++i)
        currentTexts()[i] = msgDefault(MsgId(i));
}

QList<MsgEntry> msgEntries() {
    QList<MsgEntry> entries;
    entries.reserve(MsgCount);
    for (int i = 0; i < MsgCount; ++i) {
        const MsgId id = MsgId(i);
        entries.append({id, msgName(id), msgDefault(id), msg(id)});
    }
    return entries;
}

} // namespace orsa
