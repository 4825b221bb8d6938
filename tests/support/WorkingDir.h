#pragma once

// A fresh, empty working directory for one test: "Form.ini", the data logs and whatever else the
// program writes beside itself never carry over to the next test. The user's data folder (where the
// service history is kept) lies inside it while the test runs, so a test neither reads the user's
// own history nor leaves entries in it.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace orsa::testing {

// The engineer's name for the service history, stored in the "Form.ini" at iniPath as the window
// keeps it once asked: a window started on it records without asking (a modal question would wait
// for a user the test does not have).
inline void PresetEngineer(const QString &iniPath, const QString &name = QStringLiteral("Тест Инженер")) {
    QSettings ini(iniPath, QSettings::IniFormat);
    ini.setValue(QStringLiteral("History/Engineer"), name);
    ini.sync();
}

class FreshWorkingDir {
public:
    // Makes the directory and enters it; false when either fails.
    bool enter() {
        m_dir = std::make_unique<QTemporaryDir>();
        if (!m_dir->isValid())
            return false;
        m_dataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("data"))));
        return QDir::setCurrent(m_dir->path());
    }
    // Leaves for the temporary folder and removes the directory with what the test wrote.
    void leave() {
        QDir::setCurrent(QDir::tempPath());
        if (m_dir) {
            if (m_dataHome.isEmpty())
                qunsetenv("XDG_DATA_HOME");
            else
                qputenv("XDG_DATA_HOME", m_dataHome);
        }
        m_dir.reset();
    }
    QString filePath(const QString &name) const { return m_dir->filePath(name); }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QByteArray m_dataHome;
};

} // namespace orsa::testing
