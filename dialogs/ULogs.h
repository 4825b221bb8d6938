#pragma once

// The port log window: every line of the serial link's log, kept until the user clears it, also
// while the window is hidden; the list of serial ports on request. An ordinary framed window.

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QPlainTextEdit;
class QTimer;

namespace Ui {
class TFLogs;
}

namespace orsa {

class PortLog;

class TFLogs : public QWidget {
    Q_OBJECT

public:
    using PortListSource = std::function<QStringList()>;

    // Listens to the port log from construction on.
    explicit TFLogs(PortLog &log, QWidget *parent = nullptr);
    ~TFLogs() override;

    // Appends one line to the log text.
    void appendLine(const QString &line);
    // Where the port-list button gets the names; by default the serial link's port list.
    void setPortListSource(PortListSource source) { m_portList = std::move(source); }

    QPlainTextEdit *memo() const;
    QTimer *pingTimer() const { return m_ping; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void BtnPortListClick();
    void BtnClearLogsClick();
    void ChBoFindChange(bool checked);

    std::unique_ptr<Ui::TFLogs> ui;
    QTimer *m_ping;
    PortListSource m_portList;
};

} // namespace orsa
