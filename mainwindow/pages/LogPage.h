#pragma once

// Page 3 "Журнал": the sensor's change-log summary, loading the whole log as text and saving it.

#include "mainwindow/Page.h"
#include "protocol/ChangeLogLoad.h"
#include "prototext/ChangeLogText.h"

#include <QList>

#include <QStringList>

#include <functional>
#include <memory>

namespace Ui {
class TLogPage;
}

namespace orsa {

class TLogPage : public TPage {
    Q_OBJECT

public:
    // Asks for the file to save to; an empty path means the user cancelled. filter is in Qt's form.
    using FileChooser = std::function<QString(QWidget *parent, const QString &title, const QString &filter)>;

    explicit TLogPage(IPageHost &host, QWidget *parent = nullptr);
    ~TLogPage() override;

    void MenuClick(QObject *sender) override;
    void StartUp() override;
    void Relabel() override;
    void LanguageSwitched() override;

    // Replaces the system's save dialog `SDLogSave`.
    void setFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    // The lines of `MemoLog`.
    QStringList MemoLines() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    void MBtnLogLoadClick();
    void MBtnLogSaveClick();

    void showHeader();
    void setSummaryLines(const QStringList &header);
    void addLine(const QString &line);
    SensorOutcome loadFromSensor();

    std::unique_ptr<Ui::TLogPage> ui;
    FileChooser m_chooseFile;
    // The log loaded last, as read, so that a language switch can write it again in the new language.
    bool m_loaded = false;
    LogSummary m_loadedSummary;
    QList<LogRecord> m_loadedRecords;
};

} // namespace orsa
