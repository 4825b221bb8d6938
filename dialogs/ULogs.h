#pragma once

// The port log window: the lines of the serial link's log, kept until the user clears it, also
// while the window is hidden; the list of serial ports on request. An ordinary framed window.
// A bench left polling for days would grow the log without bound, so the window keeps the newest
// kMaxLogLines lines, says above them how many earlier ones it dropped, and saves what it holds
// to a file on request.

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

inline constexpr int kMaxLogLines = 100000;

class TFLogs : public QWidget {
    Q_OBJECT

public:
    using PortListSource = std::function<QStringList()>;
    // Asks for the file to save the log to (title, filter); empty: cancelled.
    using FileChooser = std::function<QString(QWidget *parent, const QString &title, const QString &filter)>;

    // Listens to the port log from construction on.
    explicit TFLogs(PortLog &log, QWidget *parent = nullptr);
    ~TFLogs() override;

    // Appends one line to the log text.
    void appendLine(const QString &line);
    // Where the port-list button gets the names; by default the serial link's port list.
    void setPortListSource(PortListSource source) { m_portList = std::move(source); }
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    // How many lines the window holds at most; kMaxLogLines unless a test asks for fewer.
    void setMaxLines(int lines);
    // Lines dropped at the top since the last clear.
    qint64 droppedLines() const;

    QPlainTextEdit *memo() const;
    QTimer *pingTimer() const { return m_ping; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void BtnPortListClick();
    void BtnClearLogsClick();
    void BtnSaveLogsClick();
    void ChBoFindChange(bool checked);
    void showDropped();

    std::unique_ptr<Ui::TFLogs> ui;
    QTimer *m_ping;
    PortListSource m_portList;
    FileChooser m_chooseFile;
    qint64 m_appended = 0; // lines appended since the last clear
};

} // namespace orsa
