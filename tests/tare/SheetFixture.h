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

// Writes an .xls workbook with the sheets given, in order.
bool writeFixtureXls(const QString &path, const QList<FixtureSheet> &sheets);

bool toolAvailable(const QString &program);

// Runs a program; true when it ends normally with status 0 within the time-out.
bool runTool(const QString &program, const QStringList &arguments, QByteArray *output = nullptr);

// ssconvert source target [export type]; true when the target was written.
bool ssconvert(const QString &source, const QString &target, const QString &exportType = {});
