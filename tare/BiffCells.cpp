/*
 * Walks the BIFF8 record stream of a workbook and gathers cells of the first listed sheet: formula
 * results, booleans, errors and rich strings as text, and shared-string cells marked unreadable.
 * The globals are searched for the sheet's position, then a second cursor reads from there to the
 * sheet's closing EOF. Without a BOF at that position the result is nullopt; a truncated record
 * later on merely ends the walk, and the cells found so far are returned.
 */
#include "BiffCells.h"

#include <QtEndian>

#include <cstdint>
#include <cstring>

namespace orsa {

namespace {

constexpr uint16_t kFormula = 0x0006;
constexpr uint16_t kEof = 0x000A;
constexpr uint16_t kBoundSheet = 0x0085;
constexpr uint16_t kString = 0x0207;
constexpr uint16_t kBoolErr = 0x0205;
constexpr uint16_t kBof = 0x0809;
constexpr uint16_t kLabelSst = 0x00FD;
constexpr uint16_t kRString = 0x00D6;

// The data is a view into the stream, valid only as long as the stream's bytes are.
struct Record {
    uint16_t type = 0;
    QByteArrayView data;
};

class Records {
public:
    Records(QByteArrayView stream, qsizetype at) : m_stream(stream), m_at(at) {}
    // Steps over one record: two bytes of type, two of length, then the body. After false the
    // record must not be used, as its type may already be overwritten.
    bool next(Record *record) {
        if (m_at < 0 || m_stream.size() - m_at < 4)
            return false;
        record->type = u16(m_stream, m_at);
        const qsizetype length = u16(m_stream, m_at + 2);
        // The length comes from the file, so it is checked against what is left: with 10 bytes
        // remaining, a body of 6 fits and one of 7 ends the walk.
        if (length > m_stream.size() - m_at - 4)
            return false;
        record->data = m_stream.sliced(m_at + 4, length);
        m_at += 4 + length;
        return true;
    }
    // Does no bounds check; callers test the size first.
    static uint16_t u16(QByteArrayView bytes, qsizetype at) {
        return qFromLittleEndian<uint16_t>(bytes.data() + at);
    }

private:
    QByteArrayView m_stream;
    qsizetype m_at;
};

QString errorText(uint8_t code) {
    switch (code) {
    case 0x00:
        return QStringLiteral("#NULL!");
    case 0x07:
        return QStringLiteral("#DIV/0!");
    case 0x0F:
        return QStringLiteral("#VALUE!");
    case 0x17:
        return QStringLiteral("#REF!");
    case 0x1D:
        return QStringLiteral("#NAME?");
    case 0x24:
        return QStringLiteral("#NUM!");
    case 0x2A:
        return QStringLiteral("#N/A");
    default:
        // An unlisted code is shown in decimal, so 0x2B becomes "#ERR43".
        return QStringLiteral("#ERR%1").arg(code);
    }
}

QString booleanText(uint8_t value) {
    return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

// The text of a STRING record (a formula's text result), or of an RSTRING cell after its address:
// character count, option flags, characters in one byte each or in UTF-16 (an RSTRING's formatting
// runs after them are not needed).
QString stringRecordText(QByteArrayView data) {
    if (data.size() < 3)
        return {};
    const qsizetype count = Records::u16(data, 0);
    const bool wide = data[2] & 0x01;
    const QByteArrayView chars = data.sliced(3);
    // The count is clipped to the bytes present, so a short record gives a shortened text.
    if (!wide)
        return QString::fromLatin1(chars.first(std::min(count, chars.size())));
    // Two bytes make one unit: a count of 5 with only 6 bytes left gives 3.
    const qsizetype units = std::min(count, chars.size() / 2);
    QString text(units, Qt::Uninitialized);
    for (qsizetype i = 0; i < units; ++i)
        text[i] = QChar(Records::u16(chars, 2 * i));
    return text;
}

// The stream position of the first sheet's BOF record, from the globals' first BOUNDSHEET record.
qsizetype firstSheetAt(QByteArrayView stream) {
    Records records(stream, 0);
    Record record;
    while (records.next(&record)) {
        if (record.type == kBoundSheet && record.data.size() >= 4)
            return qFromLittleEndian<uint32_t>(record.data.data());
        // Stops at the end of the globals, so records of later substreams are not taken for sheet
        // entries.
        if (record.type == kEof)
            break;
    }
    return -1;
}

} // namespace

std::optional<SheetCellOverrides> biffSheetOverrides(QByteArrayView stream) {
    const qsizetype at = firstSheetAt(stream);
    if (at < 0 || at > stream.size())
        return std::nullopt;
    Records records(stream, at);
    Record record;
    if (!records.next(&record) || record.type != kBof)
        return std::nullopt;
    SheetCellOverrides cells;
    // Starts at 1 because the sheet's own BOF has just been read; its EOF brings the depth to 0
    // and ends the loop.
    int depth = 1; // charts embedded in the sheet bring substreams of their own
    // Address of the formula whose text is still to come in a STRING record; -1 when there is
    // none.
    QPair<int, int> stringFor{-1, -1};
    while (depth > 0 && records.next(&record)) {
        const QByteArrayView data = record.data;
        if (record.type == kBof) {
            ++depth;
            continue;
        }
        if (record.type == kEof) {
            --depth;
            continue;
        }
        if (depth != 1)
            continue;
        if (record.type == kString && stringFor.first >= 0) {
            cells.insert(stringFor, SheetCell{stringRecordText(data)});
            stringFor = {-1, -1};
            continue;
        }
        stringFor = {-1, -1};
        // The record holds only an index into the shared string table, which is not read here, so
        // the cell is noted without its text.
        if (record.type == kLabelSst && data.size() >= 4) {
            cells.insert({Records::u16(data, 0), Records::u16(data, 2)},
                         SheetCell{QString(), SheetCell::Unreadable});
            continue;
        }
        // Row, column and format index take 6 bytes and the string header 3, hence the minimum of
        // 9.
        if (record.type == kRString && data.size() >= 9) {
            cells.insert({Records::u16(data, 0), Records::u16(data, 2)},
                         SheetCell{stringRecordText(data.sliced(6))});
            continue;
        }
        // Both kinds have their value at offset 6: 8 bytes for a formula's result, 2 for a boolean
        // or error.
        if ((record.type != kFormula || data.size() < 14) && (record.type != kBoolErr || data.size() < 8))
            continue;
        const QPair<int, int> address{Records::u16(data, 0), Records::u16(data, 2)};
        const QByteArrayView value = data.sliced(6);
        if (record.type == kBoolErr) {
            // The second byte tells the kind: 07 01 is the error "#DIV/0!", while 01 00 is "TRUE".
            cells.insert(address, value[1] ? SheetCell{errorText(uint8_t(value[0])), SheetCell::Error}
                                           : SheetCell{booleanText(uint8_t(value[0]))});
            continue;
        }
        // A formula's result: a number, or a tagged value marked by 0xFFFF in its last two bytes.
        if (Records::u16(value, 6) != 0xFFFF) {
            // Going through an integer handles the byte order and alignment: 00 00 00 00 00 00 F8
            // 3F becomes 0x3FF8000000000000, which is 1.5.
            const uint64_t bits = qFromLittleEndian<uint64_t>(value.data());
            double number = 0;
            std::memcpy(&number, &bits, sizeof number);
            cells.insert(address, SheetCell{sheetNumberText(number)});
            continue;
        }
        // Byte 0 is the tag; a boolean or error code sits in byte 2.
        switch (uint8_t(value[0])) {
        case 0: // the text follows in a STRING record
            // Counts as an error until its STRING record supplies the text, and stays one if none
            // is accepted.
            cells.insert(address, SheetCell{QString(), SheetCell::Error});
            stringFor = address;
            break;
        case 1:
            cells.insert(address, SheetCell{booleanText(uint8_t(value[2]))});
            break;
        case 2:
            cells.insert(address, SheetCell{errorText(uint8_t(value[2])), SheetCell::Error});
            break;
        default: // an empty text
            cells.insert(address, SheetCell{});
            break;
        }
    }
    return cells;
}

} // namespace orsa
