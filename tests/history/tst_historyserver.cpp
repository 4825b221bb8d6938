// The shared service history on a real PostgreSQL server that the test starts itself (Debian's
// postgresql package: initdb and pg_ctl on a temporary folder, a free loopback port, trust
// authentication on loopback only): entries round the server, the local fall-back while it is down,
// and the catch-up when it is back, each entry once.

#include "HistoryTestEntries.h"

#include "history/HistoryStore.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace orsa;

namespace {

// Debian keeps the server programs out of PATH, under the version's folder.
QString serverProgram(const QString &name) {
    const QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
    for (const QString &version : found) {
        const QString path = versions.filePath(version + QStringLiteral("/bin/") + name);
        if (QFileInfo(path).isExecutable())
            return path;
    }
    return QStandardPaths::findExecutable(name);
}

// A port the system has free on the loopback now (it hands out a new one each time).
int freeLoopbackPort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    int port = 0;
    if (::bind(probe, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr *>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(probe);
    return port;
}

// A server of the test's own. PostgreSQL refuses to run as root: as root, its programs run as the
// package's unprivileged postgres user, which owns the folder.
class TestServer {
public:
    ~TestServer() { stop(); }

    QString problem;

    bool create() {
        m_initdb = serverProgram(QStringLiteral("initdb"));
        m_pgctl = serverProgram(QStringLiteral("pg_ctl"));
        if (m_initdb.isEmpty() || m_pgctl.isEmpty()) {
            problem = QStringLiteral("PostgreSQL is not installed (Debian package postgresql)");
            return false;
        }
        m_root = ::geteuid() == 0;
        if (m_root && !::getpwnam("postgres")) {
            problem = QStringLiteral("no postgres user to run the server as");
            return false;
        }
        if (!m_dir.isValid())
            return fail(QStringLiteral("no temporary folder"));
        m_data = m_dir.filePath(QStringLiteral("data"));
        if (m_root) {
            const passwd *user = ::getpwnam("postgres");
            if (::chown(qPrintable(m_dir.path()), user->pw_uid, user->pw_gid) != 0)
                return fail(QStringLiteral("cannot give the folder to postgres"));
        }
        m_port = freeLoopbackPort();
        return run(m_initdb, {QStringLiteral("-D"), m_data, QStringLiteral("-A"), QStringLiteral("trust"),
                              QStringLiteral("-U"), QStringLiteral("postgres"), QStringLiteral("--no-sync")});
    }

    bool start() {
        const QString options =
            QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1").arg(m_port).arg(m_dir.path());
        return run(m_pgctl,
                   {QStringLiteral("-D"), m_data, QStringLiteral("-o"), options, QStringLiteral("-l"),
                    m_dir.filePath(QStringLiteral("log")), QStringLiteral("-w"), QStringLiteral("start")});
    }

    bool stop() {
        if (m_data.isEmpty() || !QFileInfo::exists(m_data + QStringLiteral("/postmaster.pid")))
            return true;
        return run(m_pgctl, {QStringLiteral("-D"), m_data, QStringLiteral("-m"), QStringLiteral("fast"),
                             QStringLiteral("-w"), QStringLiteral("stop")});
    }

    QString url(const QString &password = QString()) const {
        const QString user =
            password.isEmpty() ? QStringLiteral("postgres") : QStringLiteral("postgres:") + password;
        return QStringLiteral("postgresql://%1@127.0.0.1:%2/postgres").arg(user).arg(m_port);
    }

private:
    bool fail(const QString &why) {
        problem = why;
        return false;
    }
    bool run(const QString &program, const QStringList &args) {
        QProcess process;
        process.setWorkingDirectory(m_dir.path());
        if (m_root)
            process.start(
                QStringLiteral("runuser"),
                QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program} +
                    args);
        else
            process.start(program, args);
        if (!process.waitForFinished(120000) || process.exitCode() != 0)
            return fail(program + QStringLiteral(": ") +
                        QString::fromLocal8Bit(process.readAllStandardError()) +
                        QString::fromLocal8Bit(process.readAllStandardOutput()));
        return true;
    }

    QTemporaryDir m_dir{QStringLiteral("/tmp/orsa-history-pg-XXXXXX")};
    QString m_initdb, m_pgctl, m_data;
    int m_port = 0;
    bool m_root = false;
};

std::unique_ptr<HistoryStore> open(const QString &local, const QString &url) {
    Loaded<std::unique_ptr<HistoryStore>> opened = HistoryStore::Open({local, url});
    if (!opened)
        qWarning() << opened.error;
    return opened ? std::move(opened.value) : nullptr;
}

QStringList ids(const HistoryStore &store) {
    QStringList found;
    const Loaded<QList<HistoryEntry>> entries = store.query({});
    for (const HistoryEntry &entry : entries.value)
        found << entry.id;
    found.sort();
    return found;
}

} // namespace

class TestHistoryServer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        if (!m_server.create()) {
            if (m_server.problem.startsWith(QStringLiteral("PostgreSQL is not installed")))
                QSKIP(
                    qPrintable(m_server.problem + QStringLiteral(": the shared history is not tested here")));
            QFAIL(qPrintable(m_server.problem));
        }
        QVERIFY2(m_server.start(), qPrintable(m_server.problem));
        QVERIFY(m_dir.isValid());
    }

    // Two benches with local files of their own share the server: what one writes, the other reads,
    // and the schema is made once.
    void entriesRoundTheServer() {
        auto benchA = open(m_dir.filePath(QStringLiteral("a.sqlite")), m_server.url());
        auto benchB = open(m_dir.filePath(QStringLiteral("b.sqlite")), m_server.url());
        QVERIFY(benchA && benchB);
        QVERIFY2(benchA->notices().isEmpty(), qPrintable(benchA->notices().join(QLatin1Char(10))));
        QVERIFY(benchA->onServer());
        HistoryEntry entry = TestEntry("round-1", QDateTime::currentDateTimeUtc(), 31337,
                                       ChangeOperation::TareWrite, QStringLiteral("Кузнецов"));
        entry.change.hasTable = true;
        entry.change.table = {{0, 30}, {100, 4000}};
        entry.vehicle = QStringLiteral("Тягач 7");
        QVERIFY(benchA->append(entry));
        HistoryFilter filter;
        filter.vehicle = QStringLiteral("тягач");
        const auto found = benchB->query(filter);
        QVERIFY2(found, qPrintable(found.error));
        QCOMPARE(found->size(), 1);
        QCOMPARE(HistoryEntryToJson(found->first()), HistoryEntryToJson(entry));
        // Not kept in the local file besides: the server is the history.
        auto localOnly = open(m_dir.filePath(QStringLiteral("a.sqlite")), QString());
        QCOMPARE(ids(*localOnly), QStringList());
    }

    // The server goes away: entries are kept locally; when it is back they are sent, each once, and
    // a second catch-up sends nothing again.
    void fallBackAndCatchUp() {
        const QString local = m_dir.filePath(QStringLiteral("c.sqlite"));
        QVERIFY2(m_server.stop(), qPrintable(m_server.problem));
        auto bench = open(local, m_server.url());
        QVERIFY(bench);
        QVERIFY(!bench->onServer());
        QCOMPARE(bench->notices().size(), 1);
        QVERIFY2(bench->notices().first().contains(QStringLiteral("недоступен")),
                 qPrintable(bench->notices().first()));
        const QStringList held{"held-1", "held-2", "held-3"};
        for (const QString &id : held)
            QVERIFY(bench->append(
                TestEntry(id, QDateTime::currentDateTimeUtc(), 4040, ChangeOperation::Restart, "A")));
        QCOMPARE(ids(*bench), held); // readable meanwhile, from the local file
        QVERIFY2(m_server.start(), qPrintable(m_server.problem));
        QCOMPARE(bench->sendHeld(), 3);
        QVERIFY(bench->onServer());
        QCOMPARE(bench->sendHeld(), 0);
        auto other = open(m_dir.filePath(QStringLiteral("d.sqlite")), m_server.url());
        HistoryFilter filter;
        filter.serialNumber = 4040;
        const auto onServer = other->query(filter);
        QVERIFY(onServer);
        QStringList sent;
        for (const HistoryEntry &entry : *onServer)
            sent << entry.id;
        sent.sort();
        QCOMPARE(sent, held);
        // A program that opens the same local file later finds nothing held: nothing goes twice.
        bench.reset();
        auto again = open(local, m_server.url());
        QCOMPARE(again->sendHeld(), 0);
        QCOMPARE(other->query(filter)->size(), 3);
    }

    // The server stops under a running program: the entry is kept locally at once and sent later.
    void serverLostWhileRunning() {
        auto bench = open(m_dir.filePath(QStringLiteral("e.sqlite")), m_server.url());
        QVERIFY(bench && bench->onServer());
        QVERIFY2(m_server.stop(), qPrintable(m_server.problem));
        QVERIFY(bench->append(
            TestEntry("lost-1", QDateTime::currentDateTimeUtc(), 5050, ChangeOperation::Delta, "A")));
        QVERIFY(!bench->onServer());
        QVERIFY2(m_server.start(), qPrintable(m_server.problem));
        QCOMPARE(bench->sendHeld(), 1);
        HistoryFilter filter;
        filter.serialNumber = 5050;
        QCOMPARE(bench->query(filter)->size(), 1);
    }

    // A password in the address is used to connect and kept nowhere.
    void passwordNotStored() {
        const QString local = m_dir.filePath(QStringLiteral("f.sqlite"));
        auto bench = open(local, m_server.url(QStringLiteral("s3cr3tpw")));
        QVERIFY(bench && bench->onServer());
        QVERIFY(bench->append(
            TestEntry("pw-1", QDateTime::currentDateTimeUtc(), 6060, ChangeOperation::Restart, "A")));
        bench.reset();
        for (const QString &file : QDir(m_dir.path()).entryList({QStringLiteral("f.sqlite*")}, QDir::Files)) {
            QFile content(m_dir.filePath(file));
            QVERIFY(content.open(QIODevice::ReadOnly));
            QVERIFY2(!content.readAll().contains("s3cr3tpw"), qPrintable(file));
        }
        auto reader = open(m_dir.filePath(QStringLiteral("g.sqlite")), m_server.url());
        const auto entry = reader->entry(QStringLiteral("pw-1"));
        QVERIFY(entry);
        QVERIFY(!QJsonDocument(HistoryEntryToJson(*entry)).toJson().contains("s3cr3tpw"));
    }

    void cleanupTestCase() { m_server.stop(); }

private:
    TestServer m_server;
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestHistoryServer)
#include "tst_historyserver.moc"
