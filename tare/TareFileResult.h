#pragma once

// The outcome of reading a tare table from a file.

#include "TareTable.h"
#include "files/Outcome.h"

#include <QList>
#include <QString>

namespace orsa {

// Failed with contentFault: the file was read, but what it holds is no tare table.
struct TareFileResult : Outcome {
    TareTable table = TareTable::cleared(); // the rows read; one empty row on failure
    int rowsRead = 0;                       // data rows read
    QList<int> fileRows;                    // for each table row, its row (line) in the file, from 1

    static TareFileResult failure(const QString &why) { return Outcome::failure<TareFileResult>(why); }
    static TareFileResult contentFailure(const QString &why) {
        return Outcome::contentFailure<TareFileResult>(why);
    }
};

} // namespace orsa
