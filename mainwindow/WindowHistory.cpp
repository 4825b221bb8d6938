#include "WindowHistory.h"

#include "catalog/AppVersion.h"
#include "catalog/uresstr.h"
#include "history/HistorySettings.h"

#include <utility>

namespace orsa {

namespace {

// An unknown name is recorded as an empty one, never as a missing value: the history's columns
// hold text.
QString known(const QString &text) {
    const QString trimmed = text.trimmed();
    return trimmed.isNull() ? QStringLiteral("") : trimmed;
}

} // namespace

WindowHistory::WindowHistory(QString iniPath, QString localPath) : m_iniPath(std::move(iniPath)) {
    const HistorySettings settings = LoadHistorySettings(m_iniPath);
    Loaded<std::unique_ptr<HistoryStore>> opened = HistoryStore::Open({std::move(localPath), settings.url});
    if (opened) {
        m_store = std::shared_ptr<HistoryStore>(std::move(opened.value));
        m_openingNotices = m_store->notices();
    } else {
        m_openingNotices << msg(msg_hist_unavailable) + opened.error;
    }
    HistoryContext context;
    context.engineer = known(settings.engineer);
    context.vehicle = known(QString());
    context.tank = known(QString());
    context.program = QStringLiteral("orsa-configurator");
    context.programVersion = QString::fromLatin1(kAppVersionText);
    m_recorder = std::make_unique<HistoryRecorder>(m_store, context);
}

WindowHistory::~WindowHistory() = default;

void WindowHistory::setNotice(Notice notice) {
    m_notice = std::move(notice);
    m_recorder->setNotSavedHandler([this](const QString &text) {
        if (m_notice)
            m_notice(text);
    });
}

void WindowHistory::SetInstallation(const QString &vehicle, const QString &tank) {
    HistoryContext context = m_recorder->context();
    context.vehicle = known(vehicle);
    context.tank = known(tank);
    m_recorder->setContext(context);
}

QString WindowHistory::engineer() const {
    return m_recorder->context().engineer;
}

void WindowHistory::ensureEngineer() {
    if (m_engineerAsked || !engineer().isEmpty() || !m_askEngineer)
        return;
    // Asked once a run even when skipped: the work must not be interrupted at every change.
    m_engineerAsked = true;
    const std::optional<QString> name = m_askEngineer();
    if (!name || name->isEmpty())
        return;
    HistoryContext context = m_recorder->context();
    context.engineer = *name;
    m_recorder->setContext(context);
    HistorySettings settings = LoadHistorySettings(m_iniPath);
    settings.engineer = *name;
    SaveHistorySettings(settings, m_iniPath);
}

// At the selection the recorder learns the sensor as it would before its first change (identity and
// the values a change's "before" is taken from) and takes the day's snapshot: the reads go with the
// selection's own, and the engineer's first change sends only what it asks for.
void WindowHistory::SensorIdentified(TDUT &sensor) {
    ensureEngineer();
    m_recorder->BeforeChange(sensor);
}

void WindowHistory::BeforeChange(TDUT &sensor) {
    ensureEngineer();
    m_recorder->BeforeChange(sensor);
}

void WindowHistory::ChangeRecorded(const TDUT &sensor, const ChangeRecord &record) {
    ensureEngineer();
    m_recorder->ChangeRecorded(sensor, record);
}

} // namespace orsa
