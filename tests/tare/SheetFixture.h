#pragma once

// Spreadsheet files for the import tests: workbooks with arbitrary cells written through the BIFF8
// record writer, zip packages (.xlsx, .ods) written part by part, conversions to other formats
// through ssconvert (gnumeric), and the external tools' availability.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// One row of cells from column A on: a QString is a text cell, an int or double a number cell, an
// invalid QVariant no cell at all.
using FixtureRow = QList<QVariant>;
using FixtureSheet = QList<FixtureRow>;

// One member of a zip package: stored as it is, or deflated; its records as a zip tool writes them,
// or damaged as asked.
struct FixturePart {
    QString name;
    QByteArray content;
    bool stored = false;
    quint16 flags = 0;       // bit 0: encrypted
    int method = -1;         // the method recorded, when not the one used (0 stored, 8 deflated)
    qint64 claimedSize = -1; // the unpacked size recorded, when not the content's
    bool wrongCrc = false;
};

// A zip package of the parts in order, as zip tools write one (no data descriptors, no comment).
QByteArray fixtureZip(const QList<FixturePart> &parts);

// The parts of an .xlsx workbook of one sheet "Sheet1" whose <sheetData> holds rowsXml (the <row>
// elements, written as given) and whose shared string table holds sharedStrings, in order.
QList<FixturePart> fixtureXlsxParts(const QString &rowsXml, const QStringList &sharedStrings);

// The parts of an .ods spreadsheet whose content.xml holds the tables given, in order: each the
// rows of one table (<table:table-row> elements with the prefixes table, office and text).
QList<FixturePart> fixtureOdsParts(const QStringList &tablesRowsXml);

// Writes such an .xlsx workbook.
bool writeFixtureXlsx(const QString &path, const QString &rowsXml, const QStringList &sharedStrings);

// Writes an .ods spreadsheet of one table whose rows are rowsXml.
bool writeFixtureOds(const QString &path, const QString &rowsXml);

// Writes a zip package of the parts (name, content) in order, the first stored uncompressed (an
// OpenDocument package's mimetype must be).
bool writeFixtureZip(const QString &path, const QList<QPair<QString, QString>> &parts);

// Writes bytes to a new file at path.
bool writeFixtureFile(const QString &path, const QByteArray &bytes);

// Writes an .xls workbook with the sheets given, in order.
bool writeFixtureXls(const QString &path, const QList<FixtureSheet> &sheets);

bool toolAvailable(const QString &program);

// Runs a program; true when it ends normally with status 0 within the time-out.
bool runTool(const QString &program, const QStringList &arguments, QByteArray *output = nullptr);

// ssconvert source target [export type]; true when the target was written.
bool ssconvert(const QString &source, const QString &target, const QString &exportType = {});
