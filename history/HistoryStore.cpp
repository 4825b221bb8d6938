#include "HistoryStore.h"

#include <QStandardPaths>

namespace orsa {

struct HistoryStore::Impl {
    QString localPath;
    QStringList notices;
};

QString DefaultHistoryPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/history.sqlite");
}

HistoryStore::HistoryStore(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
HistoryStore::~HistoryStore() = default;

Loaded<std::unique_ptr<HistoryStore>> HistoryStore::Open(const HistoryLocation &location) {
    (void)location;
    return Loaded<std::unique_ptr<HistoryStore>>::failure(QStringLiteral("not yet"));
}

QStringList HistoryStore::notices() const {
    return m_impl->notices;
}
Outcome HistoryStore::append(const HistoryEntry &) {
    return Outcome::failure(QStringLiteral("not yet"));
}
Loaded<QList<HistoryEntry>> HistoryStore::query(const HistoryFilter &) const {
    return Loaded<QList<HistoryEntry>>::failure(QStringLiteral("not yet"));
}
Loaded<HistoryEntry> HistoryStore::entry(const QString &) const {
    return Loaded<HistoryEntry>::failure(QStringLiteral("not yet"));
}
Loaded<QList<HistoryEntry>> HistoryStore::entriesUpTo(const QString &) const {
    return Loaded<QList<HistoryEntry>>::failure(QStringLiteral("not yet"));
}
bool HistoryStore::hasEntrySince(uint32_t, const QDateTime &) const {
    return false;
}
int HistoryStore::sendHeld() {
    return 0;
}
bool HistoryStore::onServer() const {
    return false;
}
QString HistoryStore::localPath() const {
    return m_impl->localPath;
}

} // namespace orsa
