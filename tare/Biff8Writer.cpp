/*
 * Encodes the records of a simple Excel 97-2003 workbook. The write functions fill a Body with
 * little-endian fields and hand it to RecordStream::add, which puts the type and length in front
 * and appends the result. Nothing here remembers which records were written: the caller decides
 * their order, and that order matters, because fonts, XFs and shared strings are referred to by
 * position. The one field not known in time, a sheet's stream position, is written as zero and
 * filled in later through patch32.
 */
#include "Biff8Writer.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace orsa::biff8 {

namespace {

enum RecordType : uint16_t {
    RecEof = 0x000A,
    RecFont = 0x0031,
    RecWindow1 = 0x003D,
    RecCodepage = 0x0042,
    RecColInfo = 0x007D,
    RecBoundSheet = 0x0085,
    RecPalette = 0x0092,
    RecXf = 0x00E0,
    RecSst = 0x00FC,
    RecLabelSst = 0x00FD,
    RecExtSst = 0x00FF,
    RecDimensions = 0x0200,
    RecNumber = 0x0203,
    RecWindow2 = 0x023E,
    RecRk = 0x027E,
    RecStyle = 0x0293,
    RecBof = 0x0809,
};

constexpr uint16_t kBiff8Version = 0x0600;
constexpr uint16_t kCodepageUtf16 = 1200;
constexpr uint8_t kStringUtf16 = 0x01; // option flag: characters take two bytes
constexpr int kSstBucketSize = 8;
constexpr int kFirstPaletteIndex = 8;

// Excel 97's default colours for palette indexes 8..63.
constexpr std::array<uint32_t, 56> kDefaultPalette = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF, 0x800000, 0x008000,
    0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080, 0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF,
    0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF, 0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000,
    0x008080, 0x0000FF, 0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696, 0x003366, 0x339966,
    0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

// Writes UTF-16 units, not whole characters: a surrogate pair takes two, which agrees with the
// length QString reports and the string headers store.
Body &utf16Chars(Body &body, const QString &text) {
    for (QChar c : text)
        body.u16(c.unicode());
    return body;
}

// Packs four line styles of 4 bits each from bit 0, then the left and right colours of 7 bits at
// bits 16 and 23. A side without a line gets colour 0. Thin left and right lines in colour 8 give
// 0x04080011.
uint32_t borderLines(const Borders &b, uint16_t color) {
    auto colorIf = [color](Line line) { return line == Line::None ? 0u : uint32_t{color}; };
    return uint32_t(b.left) | uint32_t(b.right) << 4 | uint32_t(b.top) << 8 | uint32_t(b.bottom) << 12 |
           colorIf(b.left) << 16 | colorIf(b.right) << 23;
}

// The other half of the border data: top colour at bit 0, bottom colour at bit 7, fill pattern at
// bit 26. Thin top and bottom lines in colour 8 on a solid fill give 0x04000408.
uint32_t borderColorsAndFill(const CellFormat &f) {
    auto colorIf = [&f](Line line) { return line == Line::None ? 0u : uint32_t{f.borderColor}; };
    const uint32_t pattern = f.solidFill ? 1u : 0u;
    return colorIf(f.borders.top) | colorIf(f.borders.bottom) << 7 | pattern << 26;
}

// A solid pattern is painted in its foreground colour, so the cell's background goes into the
// foreground field, the low 7 bits. Without a fill both fields are automatic: 64 | 65 << 7 is
// 0x20C0.
uint16_t fillColors(const CellFormat &f) {
    const uint16_t fore = f.solidFill.value_or(kColorAutoForeground);
    return static_cast<uint16_t>(fore | kColorAutoBackground << 7);
}

// Horizontal alignment sits in the low bits, vertical from bit 4; General with Bottom gives 0x20.
uint8_t alignment(HAlign h, VAlign v) {
    return static_cast<uint8_t>(uint8_t(h) | uint8_t(v) << 4);
}

void writeXf(RecordStream &out, uint16_t font, uint16_t typeAndParent, uint8_t align, uint8_t usedAttributes,
             uint32_t border1, uint32_t border2, uint16_t fill) {
    Body body;
    // The second field is the number format; 0 is General, so every XF written here uses it.
    body.u16(font).u16(0).u16(typeAndParent).u8(align).u8(0).u8(0).u8(usedAttributes);
    body.u32(border1).u32(border2).u16(fill);
    out.add(RecXf, body);
}

constexpr uint16_t kStyleXfFlags = 0xFFF5; // locked, style, no parent
constexpr uint16_t kCellXfFlags = 0x0001;  // locked, parent style XF 0
// Cell XF: font, alignment, border and pattern differ from the parent style.
constexpr uint8_t kCellAttributesUsed = 0x78;
// Style XFs 1..14 leave everything but the font to the Normal style.
constexpr uint8_t kStyleAttributesIgnored = 0xF4;

} // namespace

// Keeps only the low byte, which lets callers pass shifted values without masking them.
Body &Body::u8(unsigned value) {
    m_data.append(static_cast<char>(value & 0xFF));
    return *this;
}

// Low byte first, whatever the host's byte order: 0x0809 goes out as 09 08.
Body &Body::u16(unsigned value) {
    return u8(value).u8(value >> 8);
}

Body &Body::u32(uint32_t value) {
    return u16(value & 0xFFFF).u16(value >> 16);
}

Body &Body::bytes(const QByteArray &data) {
    m_data.append(data);
    return *this;
}

Body &Body::shortString(const QString &text) {
    // Cut before the count is written, so that the count fits its single byte and matches the
    // characters that follow.
    const QString kept = text.left(255);
    u8(static_cast<unsigned>(kept.size())).u8(kStringUtf16);
    return utf16Chars(*this, kept);
}

Body &Body::longString(const QString &text) {
    const QString kept = text.left(32767);
    u16(static_cast<unsigned>(kept.size())).u8(kStringUtf16);
    return utf16Chars(*this, kept);
}

qsizetype RecordStream::add(uint16_t type, const Body &body) {
    // Taken before appending, so it points at the record's header, not at its body.
    const qsizetype offset = m_data.size();
    Body header;
    header.u16(type).u16(static_cast<unsigned>(body.size()));
    m_data.append(header.data()).append(body.data());
    return offset;
}

// The offset counts from the start of the stream, and four bytes must already exist there. The
// stream keeps its length, so offsets noted earlier remain valid.
void RecordStream::patch32(qsizetype offset, uint32_t value) {
    qToLittleEndian(value, m_data.data() + offset);
}

void writeBof(RecordStream &out, SubstreamType type) {
    Body body;
    // Build and year of the writing application as Excel 97 gives them; no file history flags;
    // lowest version that can read the file: BIFF8.
    body.u16(kBiff8Version).u16(uint16_t(type)).u16(0x0DBB).u16(0x07CC).u32(0).u32(0x06);
    out.add(RecBof, body);
}

void writeEof(RecordStream &out) {
    out.add(RecEof, Body{});
}

void writeCodepageUtf16(RecordStream &out) {
    out.add(RecCodepage, Body{}.u16(kCodepageUtf16));
}

void writeWindow1(RecordStream &out) {
    Body body;
    // Position and size in twips, horizontal and vertical scroll bars and sheet tabs shown, first
    // sheet active and selected, tab bar taking 60 % of the width.
    body.u16(0x0168).u16(0x001E).u16(0x3A5C).u16(0x2328).u16(0x0038).u16(0).u16(0).u16(1).u16(0x0258);
    out.add(RecWindow1, body);
}

void writeFont(RecordStream &out, const Font &font) {
    Body body;
    // Boldness is stored as a weight, 700 for bold and 400 for normal.
    body.u16(font.heightTwips).u16(0).u16(font.color).u16(font.bold ? 700 : 400);
    body.u16(0).u8(0).u8(0).u8(0).u8(0); // no escapement or underline; default family and charset
    body.shortString(font.name);
    out.add(RecFont, body);
}

// The order fixes the indexes: style XFs take 0 to 14 and the default cell XF takes 15, which is
// kDefaultCellXf. With nothing written before these, the first writeCellXf gets index 16.
void writeStyleXfs(RecordStream &out) {
    const uint8_t bottom = alignment(HAlign::General, VAlign::Bottom);
    const uint16_t autoFill = fillColors(CellFormat{});
    writeXf(out, 0, kStyleXfFlags, bottom, 0, 0, 0, autoFill);
    // Styles 1 and 2 use font 1, styles 3 and 4 use font 2 and the rest use font 0, so the
    // workbook needs at least three fonts.
    for (uint16_t i = 1; i < kStyleXfCount; ++i)
        writeXf(out, i <= 2 ? 1 : (i <= 4 ? 2 : 0), kStyleXfFlags, bottom, kStyleAttributesIgnored, 0, 0,
                autoFill);
    writeXf(out, 0, kCellXfFlags, bottom, 0, 0, 0, autoFill);
}

void writeCellXf(RecordStream &out, const CellFormat &format) {
    writeXf(out, format.font, kCellXfFlags, alignment(format.horizontal, format.vertical),
            kCellAttributesUsed, borderLines(format.borders, format.borderColor), borderColorsAndFill(format),
            fillColors(format));
}

void writeNormalStyle(RecordStream &out) {
    // Built-in style 0 ("Normal") on style XF 0, outline level unused.
    out.add(RecStyle, Body{}.u16(0x8000).u8(0).u8(0xFF));
}

void writePalette(RecordStream &out, const QList<std::pair<uint16_t, Rgb>> &overrides) {
    std::array<uint32_t, kDefaultPalette.size()> colors = kDefaultPalette;
    for (const auto &[index, rgb] : overrides) {
        // Palette index 8 is slot 0 and index 63 is slot 55. Overrides outside that range are
        // dropped, and if an index occurs twice the later one wins.
        const int slot = int{index} - kFirstPaletteIndex;
        if (slot >= 0 && slot < int(colors.size()))
            colors[slot] = uint32_t{rgb.red} << 16 | uint32_t{rgb.green} << 8 | rgb.blue;
    }
    Body body;
    body.u16(static_cast<unsigned>(colors.size()));
    // Stored as red, green, blue and a zero byte, not as one little-endian number.
    for (uint32_t color : colors)
        body.u8(color >> 16).u8(color >> 8).u8(color).u8(0);
    out.add(RecPalette, body);
}

qsizetype writeBoundSheet(RecordStream &out, const QString &name) {
    Body body;
    body.u32(0).u8(0).u8(0).shortString(name); // visible worksheet
    // The position is the first field of the body, so it lies just past the 4-byte header of type
    // and length.
    return out.add(RecBoundSheet, body) + 4;
}

// Strings keep the order of the list and duplicates are not merged, so the index given to
// writeLabelSst is simply the position in this list.
void writeSst(RecordStream &out, const QStringList &strings) {
    Body body;
    body.u32(static_cast<uint32_t>(strings.size())).u32(static_cast<uint32_t>(strings.size()));
    QList<qsizetype> stringOffsets; // within the body
    for (const QString &text : strings) {
        stringOffsets.append(body.size());
        body.longString(text);
    }
    const qsizetype recordOffset = out.add(RecSst, body);

    constexpr qsizetype kHeader = 4;
    Body index;
    index.u16(kSstBucketSize);
    // One index entry for every eighth string: 20 strings give entries for 0, 8 and 16. Each holds
    // the string's position in the stream and within the record, header included. The first string
    // follows two 4-byte counts, so its position in the record is 4 + 8 = 12. The stream position
    // is right only if this stream starts where the workbook stream does.
    for (qsizetype i = 0; i < stringOffsets.size(); i += kSstBucketSize) {
        const qsizetype inRecord = kHeader + stringOffsets[i];
        index.u32(static_cast<uint32_t>(recordOffset + inRecord)).u16(static_cast<unsigned>(inRecord)).u16(0);
    }
    out.add(RecExtSst, index);
}

void writeColInfo(RecordStream &out, uint16_t column, uint16_t widthUnits) {
    // The column appears twice because the record describes a range, here of a single column.
    out.add(RecColInfo, Body{}.u16(column).u16(column).u16(widthUnits).u16(kDefaultCellXf).u16(0).u16(0));
}

void writeDimensions(RecordStream &out, uint32_t rows, uint16_t columns) {
    // The upper bounds are exclusive: 10 rows mean that row 9 is the last one used.
    out.add(RecDimensions, Body{}.u32(0).u32(rows).u16(0).u16(columns).u16(0));
}

void writeNumber(RecordStream &out, uint16_t row, uint16_t column, uint16_t xf, uint32_t value) {
    constexpr uint32_t kRkIntegerLimit = 1u << 29; // an RK integer has 30 signed bits
    // The value moves up two bits to make room for the flags, of which 0x02 marks an integer: 5
    // becomes 22. From 536870912 on it would reach the sign bit, so it goes out as a double, which
    // holds any 32-bit integer exactly.
    if (value < kRkIntegerLimit) {
        out.add(RecRk, Body{}.u16(row).u16(column).u16(xf).u32(value << 2 | 0x02));
        return;
    }
    writeFloat(out, row, column, xf, double(value));
}

void writeFloat(RecordStream &out, uint16_t row, uint16_t column, uint16_t xf, double value) {
    uint64_t bits = 0;
    // Copies the bit pattern instead of converting the value; the low half is then written first.
    std::memcpy(&bits, &value, sizeof bits);
    Body body;
    body.u16(row).u16(column).u16(xf).u32(static_cast<uint32_t>(bits)).u32(static_cast<uint32_t>(bits >> 32));
    out.add(RecNumber, body);
}

void writeLabelSst(RecordStream &out, uint16_t row, uint16_t column, uint16_t xf, uint32_t stringIndex) {
    out.add(RecLabelSst, Body{}.u16(row).u16(column).u16(xf).u32(stringIndex));
}

void writeWindow2(RecordStream &out) {
    // Grid lines, headers, zero values, automatic grid colour, outline symbols, sheet selected and
    // shown in normal view.
    out.add(RecWindow2,
            Body{}.u16(0x06B6).u16(0).u16(0).u16(kColorAutoForeground).u16(0).u16(0).u16(0).u32(0));
}

uint16_t columnWidthFromMm(double millimetres) {
    constexpr double kPixelsPerMm = 96.0 / 25.4;
    constexpr double kDigitPixels = 7.0;
    const double units = std::round(millimetres * kPixelsPerMm / kDigitPixels * 256.0);
    // The clamp comes before the cast because a double outside the range of uint16_t has no
    // defined conversion. For example 20 mm is about 75.59 pixels or 10.8 digits, which gives
    // 2764; a negative width gives 0.
    return static_cast<uint16_t>(std::clamp(units, 0.0, 65535.0));
}

// Forbidden characters are replaced one for one, so "A/B" becomes "A_B". Names that differ only
// after the 31st character come out equal; keeping sheet names distinct is up to the caller.
QString sanitizedSheetName(const QString &name) {
    QString result = name;
    for (QChar &c : result) {
        if (QStringView(u":\\/?*[]").contains(c))
            c = u'_';
    }
    result = result.left(31);
    return result.isEmpty() ? QStringLiteral("Sheet1") : result;
}

} // namespace orsa::biff8
