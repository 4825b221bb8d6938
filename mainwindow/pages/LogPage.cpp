#include "LogPage.h"

#include "ui_LogPage.h"

#include "catalog/uresstr.h"
#include "dialogs/MsgDlg.h"
#include "files/TextLines.h"
#include "mainwindow/PageHost.h"
#include "mainwindow/logic/DeferredActions.h"
#include "protocol/ChangeLogLoad.h"
#include "protocol/SensorLink.h"
#include "protocol/TDUT.h"
#include "prototext/ChangeLogText.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QTextCursor>

namespace orsa {

namespace {

// Lines 4 to 6 of the log text hold the summary values.
constexpr int kFirstSummaryLine = 3;
constexpr int kSummaryLines = 3;
// Used both to pad a short memo before the summary is written and to recognise the end of the
// header during a load.
constexpr int kHeaderLines = 9;

QString systemSaveDialog(QWidget *parent, const QString &title, const QString &filter) {
    return QFileDialog::getSaveFileName(parent, title, QString(), filter);
}

} // namespace

TLogPage::TLogPage(IPageHost &host, QWidget *parent)
    : TPage(host, PageLog, parent), ui(std::make_unique<Ui::TLogPage>()), m_chooseFile(systemSaveDialog) {
    ui->setupUi(this);
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setFixedPitch(true);
    fixed.setPixelSize(13);
    ui->MemoLog->setFont(fixed);
    host.WatchTitleDrag(ui->LbLogTitle);
    connect(ui->MBtnLogLoad, &TMyBCP::clicked, this, &TLogPage::MBtnLogLoadClick);
    connect(ui->MBtnLogSave, &TMyBCP::clicked, this, &TLogPage::MBtnLogSaveClick);
    Relabel();
    showHeader();
}

TLogPage::~TLogPage() = default;

void TLogPage::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // Button captions come from the message catalogue, not from the form, so they are set
        // again after the form's own texts.
        Relabel();
    }
    TPage::changeEvent(event);
}

void TLogPage::Relabel() {
    ui->MBtnLogLoad->setCaption(msg(msg_log_load));
    ui->MBtnLogSave->setCaption(msg(msg_log_export));
}

void TLogPage::StartUp() {
    showHeader();
}

// The records read stay as they were read; only their text follows the language, so a loaded log
// is written out again rather than dropped (reading it anew takes a minute on a slow line).
void TLogPage::LanguageSwitched() {
    if (!m_loaded) {
        showHeader();
        return;
    }
    QStringList lines = ChangeLogHeader(m_loadedSummary);
    for (qsizetype i = 0; i < m_loadedRecords.size(); ++i)
        lines << ChangeLogLine(int(i + 1), m_loadedRecords[i]);
    ui->MemoLog->setPlainText(lines.join(QLatin1Char('\n')));
}

QStringList TLogPage::MemoLines() const {
    return ui->MemoLog->toPlainText().split(QLatin1Char('\n'));
}

void TLogPage::showHeader() {
    ui->MemoLog->setPlainText(ChangeLogHeader().join(QLatin1Char('\n')));
}

void TLogPage::setSummaryLines(const QStringList &header) {
    // The memo text is taken apart, changed and put back whole, so lines outside the summary
    // survive. The header passed in must have at least six lines, because indexes 3 to 5 are read
    // from it.
    QStringList lines = MemoLines();
    while (lines.size() < kHeaderLines)
        lines << QString();
    for (int i = kFirstSummaryLine; i < kFirstSummaryLine + kSummaryLines; ++i)
        lines[i] = header[i];
    ui->MemoLog->setPlainText(lines.join(QLatin1Char('\n')));
}

// appendPlainText would merge a line into an empty document's first block; the log keeps every
// line, empty ones included.
void TLogPage::addLine(const QString &line) {
    QTextCursor cursor(ui->MemoLog->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    cursor.insertText(line);
}

// MBtnLogClick: the summary only; polling stays paused while the page is shown.
void TLogPage::MenuClick(QObject *) {
    if (!host().BeginHandler(ActLog))
        return;
    // Held for the summary read, so that clicks defer themselves and ticks skip meanwhile.
    const SensorLink::Hold hold(dut().link());
    host().ShowPage(PageLog);
    TDUT &sensor = dut();
    if (sensor.Connected && sensor.ReadLogSummary()) {
        const LogSummary summary{sensor.PowerOnCount, sensor.ChangeCount, sensor.WorkTime};
        setSummaryLines(ChangeLogHeader(summary));
        if (m_loaded)
            m_loadedSummary = summary; // the header a language switch writes again
    }
    QCoreApplication::processEvents();
}

void TLogPage::MBtnLogLoadClick() {
    if (!requireSensor())
        return;
    if (host().TransferBusy())
        return;
    // Set before the first event processing, because a click handled during the load would
    // otherwise start another one.
    host().SetTransferBusy(true);
    host().StatMsg(StatInfo, msg(msg_mfsc_getting_log));
    // An empty log is told apart from the other outcomes here, and the flag is cleared on this
    // path too.
    if (loadFromSensor() == SensorOutcome::Nothing) {
        host().MsgDlg().ShowMsgDlg(MsgIconQuestion, msg(msg_mfsc_reading_log), msg(msg_mfsc_log_empty),
                                   MsgDlgApply, QString(), QStringLiteral("ОК"));
        host().SetTransferBusy(false);
        return;
    }
    host().ProgressHide();
    QCoreApplication::processEvents();
    host().StatMsg(StatInfo, msg(msg_mfsc_log_rdfin));
    host().SetTransferBusy(false);
}

SensorOutcome TLogPage::loadFromSensor() {
    int lineCount = 0;
    const auto emitLine = [&](const QString &line) {
        // The memo changes only once the summary is known; the first line replaces what it held.
        if (lineCount++ == 0) {
            ui->MemoLog->setPlainText(line);
            m_loaded = true;
            m_loadedSummary = LogSummary{dut().PowerOnCount, dut().ChangeCount, dut().WorkTime};
            m_loadedRecords.clear();
        } else {
            addLine(line);
        }
        // Each line after the header is the record just read; kept for a later language switch.
        if (lineCount > kHeaderLines)
            m_loadedRecords << dut().LastLogRecord();
        if (lineCount == kHeaderLines && dut().ChangeCount > 0)
            host().ProgressSetRange(0, ChangeLogWindow(dut().ChangeCount).count);
    };
    const auto progress = [&](int done, int) {
        host().ProgressSetValue(done);
        QCoreApplication::processEvents();
    };
    return LoadChangeLog(dut(), emitLine, progress);
}

void TLogPage::MBtnLogSaveClick() {
    if (host().TransferBusy())
        return;
    const QString filter = QCoreApplication::translate("TLogPage", "Текстовые файлы (*.txt)");
    const QString chosen = m_chooseFile(host().MainWidget(),
                                        QCoreApplication::translate("TLogPage", "Сохранить журнал"), filter);
    if (chosen.isEmpty())
        return;
    // A name typed without .txt gets it, so that the saved log opens as text.
    const QString path = saveNameAsked(chosen, filter);
    if (path.isEmpty())
        return;
    if (const Outcome saved = named(SaveTextLines(path, MemoLines()), QFileInfo(path).fileName()); !saved) {
        host().StatMsg(StatError, msg(msg_mfsc_log_save_err) + QStringLiteral(": ") + saved.error);
        return;
    }
    host().StatMsg(StatSuccess, msg(msg_mfsc_log_save_ok));
}

} // namespace orsa
