#pragma once

// The service history as the window records it: the history's recorder installed as the main
// sensor's change sink, so that every operation that changes the sensor from any page or dialog
// leaves an entry, with the engineer's name asked once (kept in Form.ini) and the installation the
// passport fields name. An entry that cannot be saved is told, and the operation goes on.

#include "history/HistoryRecorder.h"
#include "history/HistoryStore.h"
#include "mainwindow/WindowHistoryAccess.h"
#include "protocol/ChangeSink.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace orsa {

class TDUT;

class WindowHistory : public IWindowHistory, public IChangeSink {
public:
    // Asks the engineer's name: the name given (maybe empty), nothing when the user skipped it.
    using EngineerAsker = std::function<std::optional<QString>()>;
    // Tells the user something about the history (an entry not saved, a file moved aside).
    using Notice = std::function<void(const QString &text)>;

    // Opens the history the settings of iniPath name ([History] Url; the local file in the user's
    // data folder, or localPath when given).
    explicit WindowHistory(QString iniPath, QString localPath = {});
    ~WindowHistory() override;

    void setEngineerAsker(EngineerAsker asker) { m_askEngineer = std::move(asker); }
    void setNotice(Notice notice);
    // What opening the history had to tell (a damaged file moved aside, a server that did not
    // answer); shown once the window can show it.
    QStringList openingNotices() const { return m_openingNotices; }

    // The name the entries are recorded under now.
    QString engineer() const;

    // IWindowHistory
    void SensorIdentified(TDUT &sensor) override;
    void SetInstallation(const QString &vehicle, const QString &tank) override;
    IChangeSink &Sink() override { return *this; }
    std::shared_ptr<HistoryStore> Store() const override { return m_store; }

    // IChangeSink: the name is asked before the first change is sent, so that its entry has it.
    void BeforeChange(TDUT &sensor) override;
    void ChangeRecorded(const TDUT &sensor, const ChangeRecord &record) override;

private:
    // Before the first entry of a run without a stored name: the name is asked once, and kept.
    void ensureEngineer();

    QString m_iniPath;
    std::shared_ptr<HistoryStore> m_store;
    std::unique_ptr<HistoryRecorder> m_recorder;
    QStringList m_openingNotices;
    EngineerAsker m_askEngineer;
    Notice m_notice;
    bool m_engineerAsked = false;
};

} // namespace orsa
