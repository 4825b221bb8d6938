#pragma once

// The outcome of reading a tare table from a file.

#include "TareTable.h"

#include <QList>
#include <QString>

namespace orsa {

struct TareFileResult {
    bool ok = false;
    QString error;                          // why the file could not be read; empty when ok
    bool tableFault = false;                // the file was read, but what it holds is no tare table
    TareTable table = TareTable::cleared(); // the rows read; one empty row on failure
    int rowsRead = 0;                       // data rows read
    QList<int> fileRows;                    // for each table row, its row (line) in the file, from 1

    static TareFileResult failure(const QString &why) {
        TareFileResult result;
        result.error = why;
        return result;
    }
    static TareFileResult tableFailure(const QString &why) {
        TareFileResult result = failure(why);
        result.tableFault = true;
        return result;
    }
};

} // namespace orsa
