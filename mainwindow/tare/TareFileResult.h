#pragma once

// The outcome of reading a tare table from a file.

#include "TareTable.h"

#include <QString>

namespace orsa {

struct TareFileResult {
    bool ok = false;
    QString error;                          // why the file could not be read; empty when ok
    TareTable table = TareTable::cleared(); // the rows read; one empty row when none were found
    int rowsRead = 0;                       // data rows found (0 when the sheet has none)

    static TareFileResult failure(const QString &why) {
        TareFileResult result;
        result.error = why;
        return result;
    }
};

} // namespace orsa
