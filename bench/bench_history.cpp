// The service history's local file at the size of years of a service company's work: 100 000
// entries of 1000 sensors. Prints the list of one sensor's entries by its serial number and the
// write of one entry against their targets (50 ms, 5 ms): "NAME MEASURED TARGET RATIO".

#include "BenchSupport.h"

#include "history/HistoryStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace orsa;
using orsa::bench::Median;
using orsa::bench::Report;

namespace {

constexpr int kEntries = 100000;
constexpr int kSensors = 1000;
constexpr double kListTargetMs = 50;
constexpr double kWriteTargetMs = 5;

// An entry as the programs make them: a settings write of two values, every tenth a whole table.
HistoryEntry entry(int n) {
    HistoryEntry e;
    e.id = NewHistoryEntryId();
    e.time = QDateTime(QDate(2024, 1, 1), QTime(8, 0), Qt::UTC).addSecs(qint64(n) * 600);
    e.pcId = QStringLiteral("1a2b3c4d bench-%1").arg(n % 12);
    e.engineer = QStringLiteral("Инженер %1").arg(n % 40);
    e.program = QStringLiteral("orsa-cli");
    e.programVersion = QStringLiteral("2.1.0");
    e.port = QStringLiteral("/dev/ttyUSB%1").arg(n % 4);
    e.serialNumber = 1900000 + uint32_t(n % kSensors);
    e.address = uint8_t(1 + n % 8);
    e.firmware = QStringLiteral("3.2.17");
    e.vehicle = QStringLiteral("А%1ВС").arg(n % kSensors, 3, 10, QLatin1Char('0'));
    if (n % 10 == 0) {
        e.change.operation = ChangeOperation::TareWrite;
        e.change.hasTable = true;
        for (int row = 0; row < 128; ++row)
            e.change.table.append({uint16_t(row * 5), uint16_t(30 + row * 31)});
    } else {
        e.change.operation = ChangeOperation::Settings;
        e.change.changes = {{QStringLiteral("speed"), QStringLiteral("19200"), QStringLiteral("38400")},
                            {QStringLiteral("outMode"), QStringLiteral("0"), QStringLiteral("1")}};
    }
    return e;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    auto opened = HistoryStore::Open({dir.filePath(QStringLiteral("history.sqlite")), QString()});
    if (!opened) {
        std::fprintf(stderr, "history: %s\n", qPrintable(opened.error));
        return 1;
    }
    HistoryStore &store = *opened.value;
    for (int n = 0; n < kEntries; ++n)
        if (!store.append(entry(n))) {
            std::fprintf(stderr, "entry %d not written\n", n);
            return 1;
        }

    std::vector<double> lists;
    for (int i = 0; i < 30; ++i) {
        HistoryFilter filter;
        filter.serialNumber = 1900000 + uint32_t((i * 37) % kSensors);
        QElapsedTimer timer;
        timer.start();
        const auto found = store.query(filter);
        lists.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (!found || found->size() != kEntries / kSensors) {
            std::fprintf(stderr, "the list of a sensor has %lld entries\n",
                         found ? (long long)found->size() : -1LL);
            return 1;
        }
    }
    std::vector<double> writes;
    for (int i = 0; i < 200; ++i) {
        const HistoryEntry next = entry(kEntries + i);
        QElapsedTimer timer;
        timer.start();
        if (!store.append(next))
            return 1;
        writes.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    Report("history-list-by-serial-ms", Median(lists), kListTargetMs);
    Report("history-entry-write-ms", Median(writes), kWriteTargetMs);
    return 0;
}
