#include "HistoryRecorder.h"

namespace orsa {

HistoryRecorder::HistoryRecorder(std::shared_ptr<HistoryStore> store, HistoryContext context)
    : m_store(std::move(store)), m_context(std::move(context)) {}

void HistoryRecorder::setNotSavedHandler(std::function<void(const QString &)> handler) {
    m_notSaved = std::move(handler);
}
void HistoryRecorder::setContext(const HistoryContext &context) {
    std::lock_guard lock(m_mutex);
    m_context = context;
}
HistoryContext HistoryRecorder::context() const {
    std::lock_guard lock(m_mutex);
    return m_context;
}
void HistoryRecorder::ChangeRecorded(const TDUT &, const ChangeRecord &) {}
void HistoryRecorder::SensorIdentified(TDUT &) {}
HistoryEntry HistoryRecorder::entryOf(const TDUT &, const ChangeRecord &record) const {
    HistoryEntry entry;
    entry.change = record;
    return entry;
}
void HistoryRecorder::save(const HistoryEntry &) {}
QString HistoryNotSavedText(const QString &reason) {
    return reason;
}

} // namespace orsa
