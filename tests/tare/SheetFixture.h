#pragma once

// Spreadsheet files for the import tests: workbooks with arbitrary cells written through the BIFF8
// record writer, conversions to other formats through ssconvert (gnumeric), and the external
// tools' availability.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// One row of cells from column A on: a QString is a text cell, an int or double a number cell, an
// invalid QVariant no cell at all.
using FixtureRow = QList<QVariant>;
using FixtureSheet = QList<FixtureRow>;

// Writes an .xlsx workbook of one sheet "Sheet1" whose <sheetData> holds rowsXml (the <row>
// elements, written as given) and whose shared string table holds sharedStrings, in order. Needs
// python3 (its zipfile module writes the package).
bool writeFixtureXlsx(const QString &path, const QString &rowsXml, const QStringList &sharedStrings);

// Writes an .ods spreadsheet of one table whose rows are rowsXml (<table:table-row> elements with
// the prefixes table, office and text), through python3 like writeFixtureXlsx.
bool writeFixtureOds(const QString &path, const QString &rowsXml);

// Writes a zip package of the parts (name, content) in order, the first stored uncompressed.
bool writeFixtureZip(const QString &path, const QList<QPair<QString, QString>> &parts);

// Writes an .xls workbook with the sheets given, in order.
bool writeFixtureXls(const QString &path, const QList<FixtureSheet> &sheets);

bool toolAvailable(const QString &program);

// Runs a program; true when it ends normally with status 0 within the time-out.
bool runTool(const QString &program, const QStringList &arguments, QByteArray *output = nullptr);

// ssconvert source target [export type]; true when the target was written.
bool ssconvert(const QString &source, const QString &target, const QString &exportType = {});
