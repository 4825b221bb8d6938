#pragma once

// The service history window without its widgets: the filter fields turned into the history's
// query, the table of entries, the text of one entry and the sensor's state that entry leaves.

#include "history/HistoryEntry.h"
#include "history/HistoryStore.h"
#include "service/Passport.h"
#include "service/SensorProfile.h"
#include "tare/TareTable.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace orsa {

// The filter as the window's fields hold it. An invalid date is no bound; operation nullopt is every
// operation.
struct HistoryFilterFields {
    QString serial;
    QString vehicle;
    QString tank;
    QString engineer;
    QDate since;
    QDate until;
    std::optional<ChangeOperation> operation;
};

// The query of the fields: the dates as whole local days, in UTC as entries keep their time. A
// serial number that is not a number of the sensor's range leaves serialRefused set and the query
// unbounded by it, so the field can be marked and nothing else is lost.
struct HistoryFilterCheck {
    HistoryFilter filter;
    bool serialRefused = false;
};
HistoryFilterCheck HistoryFilterOf(const HistoryFilterFields &fields);

// The entries a query returned, newest first, one row each.
class HistoryTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column {
        ColTime,
        ColSerial,
        ColInstallation,
        ColOperation,
        ColResult,
        ColEngineer,
        ColPort,
        ColCount
    };

    using QAbstractTableModel::QAbstractTableModel;

    void setEntries(QList<HistoryEntry> entries);
    const QList<HistoryEntry> &entries() const { return m_entries; }
    // The entry of a row; nullptr outside the table.
    const HistoryEntry *entryAt(int row) const;
    // The headers and the operation and result names follow the language of the moment.
    void relabel();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<HistoryEntry> m_entries;
};

// An entry's time as the reader sees it: local, in the catalogue's date format.
QString HistoryTimeText(const QDateTime &utc);

// "Грузовик 12, бак 1": the installation as one text; empty when neither is known.
QString HistoryInstallationText(const HistoryEntry &entry);

// The detail pane's text: when, where and by whom, on which sensor, how it ended, then each value
// before → after, the firmware file and the table written.
QString HistoryDetailText(const HistoryEntry &entry);

// The table an entry wrote (or a snapshot found) as the tare curve draws it; nullopt when the entry
// holds no table, an empty table for a cleared one.
std::optional<TareTable> HistoryTableOf(const HistoryEntry &entry);

// The passport of the sensor as the entry left it: profile is its configuration at that entry
// (ProfileAtEntry over entries, oldest first up to it), the calibration frequencies the last ones
// recorded up to it (a point taken or reset, a frequency typed in or found by a snapshot), the
// installation as recorded with the entry.
PassportData HistoryPassportData(const HistoryEntry &entry, const SensorProfile &profile,
                                 const QList<HistoryEntry> &entries);

} // namespace orsa
