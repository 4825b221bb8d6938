#pragma once

// The size fields of a zip package (.xlsx, .ods), checked before the package reaches liborcus:
// liborcus 0.17 allocates what an entry's central directory record claims, so a damaged 5 KB
// file could make it ask for gigabytes. A package whose records do not fit the file is refused.

#include <QByteArrayView>

namespace orsa {

// True when the package has an end-of-central-directory record, every central directory record
// lies within the file, and each entry's compressed data lies within the file and unpacks to at
// most maxEntryBytes. Zip64 packages are not accepted (no tare table needs one).
bool zipBoundsValid(QByteArrayView package, qint64 maxEntryBytes);

} // namespace orsa
