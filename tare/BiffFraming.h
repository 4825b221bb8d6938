#pragma once

// The record framing of a BIFF8 workbook stream, checked before the file reaches FreeXL: FreeXL
// 1.0.6 trusts a record's length, so a workbook with a record longer than the format allows (a
// damaged or hostile file) is refused before FreeXL sees it.

#include <QByteArrayView>

namespace orsa {

// The most data one BIFF8 record may carry; longer data continues in CONTINUE records.
constexpr int kBiff8MaxRecordData = 8224;

// True when the stream is a sequence of records (type, length, data) each within the format's
// length and within the stream. Bytes after the last record shorter than a record header are
// allowed (padding of a small workbook).
bool biffFramingValid(QByteArrayView stream);

} // namespace orsa
