#pragma once

// A small writer of BIFF8 records, the record stream inside an Excel 97-2003 workbook. It knows the
// handful of records a simple formatted worksheet needs; strings always go out as UTF-16 (the
// workbook's code page is 1200).

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace orsa::biff8 {

// Little-endian record body builder.
class Body {
public:
    Body &u8(unsigned value);
    Body &u16(unsigned value);
    Body &u32(uint32_t value);
    Body &bytes(const QByteArray &data);
    // Character count in one byte, option flags, UTF-16 characters (at most 255 are kept).
    Body &shortString(const QString &text);
    // Character count in two bytes, option flags, UTF-16 characters (at most 32767 are kept).
    Body &longString(const QString &text);

    const QByteArray &data() const { return m_data; }
    qsizetype size() const { return m_data.size(); }

private:
    QByteArray m_data;
};

class RecordStream {
public:
    // Appends one record: type, body length, body. Returns the record's offset in the stream.
    qsizetype add(uint16_t type, const Body &body);
    // Overwrites four bytes at offset (for offsets known only after later records are written).
    void patch32(qsizetype offset, uint32_t value);

    const QByteArray &data() const { return m_data; }
    qsizetype size() const { return m_data.size(); }

private:
    QByteArray m_data;
};

enum class SubstreamType : uint16_t { Globals = 0x0005, Worksheet = 0x0010 };

enum class Line : uint8_t { None = 0, Thin = 1, Medium = 2, Double = 6 };
enum class HAlign : uint8_t { General = 0, Left = 1, Center = 2, Right = 3 };
enum class VAlign : uint8_t { Top = 0, Center = 1, Bottom = 2 };

struct Borders {
    Line left = Line::None;
    Line right = Line::None;
    Line top = Line::None;
    Line bottom = Line::None;
};

// Colour indexes of the palette (8..63) and the system's automatic colours.
constexpr uint16_t kColorBlack = 8;
constexpr uint16_t kColorAutoForeground = 64;
constexpr uint16_t kColorAutoBackground = 65;
constexpr uint16_t kColorAutoFont = 0x7FFF;

struct Font {
    QString name = QStringLiteral("Arial");
    uint16_t heightTwips = 200; // 10 points
    bool bold = false;
    uint16_t color = kColorAutoFont;
};

struct CellFormat {
    uint16_t font = 0; // font index; index 4 does not exist in BIFF
    HAlign horizontal = HAlign::General;
    VAlign vertical = VAlign::Bottom;
    Borders borders;
    uint16_t borderColor = kColorBlack;
    std::optional<uint16_t> solidFill; // palette index of a solid background
};

struct Rgb {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
};

// Number of style XF records a workbook begins with; the first cell XF follows them.
constexpr uint16_t kStyleXfCount = 15;
// The default cell format, the one every workbook carries after its style XFs.
constexpr uint16_t kDefaultCellXf = kStyleXfCount;

void writeBof(RecordStream &out, SubstreamType type);
void writeEof(RecordStream &out);
void writeCodepageUtf16(RecordStream &out);
void writeWindow1(RecordStream &out);
void writeFont(RecordStream &out, const Font &font);
// The built-in style XFs, the default cell XF and the Normal style that they need.
void writeStyleXfs(RecordStream &out);
void writeCellXf(RecordStream &out, const CellFormat &format);
void writeNormalStyle(RecordStream &out);
// The default palette of indexes 8..63 with the entries given replaced.
void writePalette(RecordStream &out, const QList<std::pair<uint16_t, Rgb>> &overrides);
// A visible worksheet entry; returns the offset of its stream-position field, to be patched with
// the position of the worksheet's BOF once that is known.
qsizetype writeBoundSheet(RecordStream &out, const QString &name);
// The shared string table and its index for the strings given.
void writeSst(RecordStream &out, const QStringList &strings);

void writeColInfo(RecordStream &out, uint16_t column, uint16_t widthUnits);
void writeDimensions(RecordStream &out, uint32_t rows, uint16_t columns);
// An integer cell: RK when the value fits in its 30 bits, else NUMBER.
void writeNumber(RecordStream &out, uint16_t row, uint16_t column, uint16_t xf, uint32_t value);
// A floating-point cell (NUMBER).
void writeFloat(RecordStream &out, uint16_t row, uint16_t column, uint16_t xf, double value);
void writeLabelSst(RecordStream &out, uint16_t row, uint16_t column, uint16_t xf, uint32_t stringIndex);
void writeWindow2(RecordStream &out);

// Column width in the units of COLINFO (1/256 of the width of a digit of the default font, Arial
// 10, which is 7 pixels at 96 dots per inch; the width includes the cell's padding).
uint16_t columnWidthFromMm(double millimetres);

// Excel's rules for a sheet name: at most 31 characters, none of : \ / ? * [ ].
QString sanitizedSheetName(const QString &name);

} // namespace orsa::biff8
