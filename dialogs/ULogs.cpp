#include "ULogs.h"

#include "ui_ULogs.h"

#include "dialogs/logic/PortListText.h"
#include "files/TextLines.h"
#include "serial/PortLog.h"
#include "serial/URS232.h"

#include <QFileDialog>
#include <QTimer>

namespace orsa {

namespace {

QString systemSaveDialog(QWidget *parent, const QString &title, const QString &filter) {
    return QFileDialog::getSaveFileName(parent, title, QString(), filter);
}

QString droppedText(qint64 lines) {
    return QCoreApplication::translate("TFLogs", "Более ранние строки лога отброшены: %1").arg(lines);
}

} // namespace

TFLogs::TFLogs(PortLog &log, QWidget *parent)
    : QWidget(parent, Qt::Window), ui(std::make_unique<Ui::TFLogs>()), m_ping(new QTimer(this)),
      m_portList(&GetComPortList), m_chooseFile(systemSaveDialog) {
    ui->setupUi(this);
    // The document drops its first lines itself once it holds this many.
    ui->Memo1->setMaximumBlockCount(kMaxLogLines);
    // The ping timer, the search, the test and the send-buffer buttons are placeholders of this
    // window and do nothing.
    m_ping->setObjectName(QStringLiteral("TmPing"));
    m_ping->setInterval(1000);

    connect(ui->BtnPortList, &QPushButton::clicked, this, &TFLogs::BtnPortListClick);
    connect(ui->BtnClearLogs, &QPushButton::clicked, this, &TFLogs::BtnClearLogsClick);
    connect(ui->BtnSaveLogs, &QPushButton::clicked, this, &TFLogs::BtnSaveLogsClick);
    connect(ui->ChBoFind, &QCheckBox::toggled, this, &TFLogs::ChBoFindChange);
    connect(&log, &PortLog::line, this, &TFLogs::appendLine);
}

// Defined here, where ui_ULogs.h makes Ui::TFLogs a complete type, as the unique_ptr needs to
// delete it.
TFLogs::~TFLogs() = default;

QPlainTextEdit *TFLogs::memo() const {
    return ui->Memo1;
}

void TFLogs::setMaxLines(int lines) {
    ui->Memo1->setMaximumBlockCount(lines);
    showDropped();
}

// An empty document still has one block, which the first line fills.
qint64 TFLogs::droppedLines() const {
    return m_appended - (m_appended > 0 ? ui->Memo1->blockCount() : 0);
}

void TFLogs::appendLine(const QString &line) {
    // A line with line breaks would be several blocks: count it as them.
    m_appended += line.count(QLatin1Char('\n')) + 1;
    ui->Memo1->appendPlainText(line);
    showDropped();
}

void TFLogs::showDropped() {
    const qint64 dropped = droppedLines();
    ui->LbDropped->setVisible(dropped > 0);
    if (dropped > 0)
        ui->LbDropped->setText(droppedText(dropped));
}

void TFLogs::BtnPortListClick() {
    // An empty source counts as no ports; calling it would throw std::bad_function_call.
    appendLine(availablePortsLine(m_portList ? m_portList() : QStringList()));
}

void TFLogs::BtnClearLogsClick() {
    ui->Memo1->clear();
    m_appended = 0;
    showDropped();
}

// The file holds what the window shows, the note of dropped lines first; the outcome joins the log.
void TFLogs::BtnSaveLogsClick() {
    const QString path = m_chooseFile(this, QCoreApplication::translate("TFLogs", "Сохранить лог порта"),
                                      QCoreApplication::translate("TFLogs", "Текстовые файлы (*.txt)"));
    if (path.isEmpty())
        return;
    QStringList lines;
    if (const qint64 dropped = droppedLines(); dropped > 0)
        lines << droppedText(dropped);
    if (m_appended > 0)
        lines << ui->Memo1->toPlainText().split(QLatin1Char('\n'));
    const Outcome saved = SaveTextLines(path, lines);
    appendLine(
        saved
            ? QCoreApplication::translate("TFLogs", "Лог сохранён в файл %1").arg(path)
            : QCoreApplication::translate("TFLogs", "Лог не сохранён в файл %1: %2").arg(path, saved.error));
}

void TFLogs::ChBoFindChange(bool checked) {
    if (checked)
        m_ping->start();
    else
        m_ping->stop();
}

void TFLogs::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        showDropped();
    }
    QWidget::changeEvent(event);
}

} // namespace orsa
