#pragma once

// A fresh, empty working directory for one test: "Form.ini", the data logs and whatever else the
// program writes beside itself never carry over to the next test.

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace orsa::testing {

class FreshWorkingDir {
public:
    // Makes the directory and enters it; false when either fails.
    bool enter() {
        m_dir = std::make_unique<QTemporaryDir>();
        return m_dir->isValid() && QDir::setCurrent(m_dir->path());
    }
    // Leaves for the temporary folder and removes the directory with what the test wrote.
    void leave() {
        QDir::setCurrent(QDir::tempPath());
        m_dir.reset();
    }
    QString filePath(const QString &name) const { return m_dir->filePath(name); }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

} // namespace orsa::testing
