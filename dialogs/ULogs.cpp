/*
 * Shows the serial link's log as plain text and writes the list of ports into it on request. Log
 * lines arrive through the PortLog signal connected in the constructor, the port list through a
 * direct call, and both end in appendLine.
 */
#include "ULogs.h"

#include "ui_ULogs.h"

#include "dialogs/logic/PortListText.h"
#include "serial/PortLog.h"
#include "serial/URS232.h"

#include <QTimer>

namespace orsa {

TFLogs::TFLogs(PortLog &log, QWidget *parent)
    : QWidget(parent, Qt::Window), ui(std::make_unique<Ui::TFLogs>()), m_ping(new QTimer(this)),
      m_portList(&GetComPortList) {
    ui->setupUi(this);
    ui->Memo1->setMaximumBlockCount(0); // no limit: the log keeps every line
    // The ping timer, the search, the test and the send-buffer buttons are placeholders of this
    // window and do nothing.
    m_ping->setObjectName(QStringLiteral("TmPing"));
    m_ping->setInterval(1000);

    connect(ui->BtnPortList, &QPushButton::clicked, this, &TFLogs::BtnPortListClick);
    connect(ui->BtnClearLogs, &QPushButton::clicked, this, &TFLogs::BtnClearLogsClick);
    connect(ui->ChBoFind, &QCheckBox::toggled, this, &TFLogs::ChBoFindChange);
    connect(&log, &PortLog::line, this, &TFLogs::appendLine);
}

// Defined here, where ui_ULogs.h makes Ui::TFLogs a complete type, as the unique_ptr needs to
// delete it.
TFLogs::~TFLogs() = default;

QPlainTextEdit *TFLogs::memo() const {
    return ui->Memo1;
}

void TFLogs::appendLine(const QString &line) {
    ui->Memo1->appendPlainText(line);
}

void TFLogs::BtnPortListClick() {
    // An empty source counts as no ports; calling it would throw std::bad_function_call.
    appendLine(availablePortsLine(m_portList ? m_portList() : QStringList()));
}

void TFLogs::BtnClearLogsClick() {
    ui->Memo1->clear();
}

void TFLogs::ChBoFindChange(bool checked) {
    if (checked)
        m_ping->start();
    else
        m_ping->stop();
}

void TFLogs::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    QWidget::changeEvent(event);
}

} // namespace orsa
