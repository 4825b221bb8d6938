#pragma once

// The zip package around an .xlsx or .ods spreadsheet, read by the program itself: where liborcus and
// libgsf have no build (Windows), and so that a package is unpacked only as far as its checked size
// records allow (ZipBounds.h). Stored and deflated members are read; an encrypted member, another
// method, a member that unpacks to more or less than its record says or whose CRC does not match is
// unreadable.

#include "ZipBounds.h"
#include "files/Outcome.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace orsa {

class ZipPackage {
public:
    // Larger packages, or members that unpack to more, are no tare table.
    static constexpr qint64 kMaxPackageBytes = 32 << 20;
    static constexpr qint64 kMaxMemberBytes = 64 << 20;

    // A package without members.
    ZipPackage() = default;

    // The package in the file at path, or why not (the file's own reason, or that its size records
    // do not fit it).
    static Loaded<ZipPackage> read(const QString &path);
    // The package in bytes; nothing when its size records do not fit them.
    static std::optional<ZipPackage> fromBytes(QByteArray bytes);

    // The member of that name: exactly as stored, else the one name that differs only in case (the
    // part names of an Office Open XML package are case-insensitive); nothing when there is none.
    const ZipEntry *find(QByteArrayView name) const;
    // The unpacked bytes of the member of that name; nothing when it is missing or unreadable.
    std::optional<QByteArray> member(QByteArrayView name) const;

private:
    QByteArray m_bytes;
    QList<ZipEntry> m_entries;
};

} // namespace orsa
