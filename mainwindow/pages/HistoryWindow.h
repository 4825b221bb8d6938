#pragma once

// The service history window, opened from the Service page: the entries of the history filtered by
// serial number, installation, engineer, dates and operation; the chosen entry in detail with the
// table it wrote drawn as its curve; the list exported as CSV; the sensor's configuration as of the
// entry saved as a profile (for a replacement sensor) or printed as its passport.

#include "dialogs/BorderlessDialog.h"
#include "mainwindow/pages/TareFileChooser.h"

#include <functional>
#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTableView;

namespace orsa {

class HistoryStore;
class HistoryTableModel;
class TMyBCP;
class TPanel;
class THoverImage;
class TTareCurveChart;
struct HistoryEntry;
struct PrintedDocument;

class THistoryWindow : public TBorderlessDialog {
    Q_OBJECT

public:
    using DocumentViewer = std::function<void(QWidget *parent, const PrintedDocument &document)>;

    explicit THistoryWindow(QWidget *parent = nullptr);
    ~THistoryWindow() override;

    // The history shown; null shows nothing (the history could not be opened).
    void setStore(std::shared_ptr<HistoryStore> store);
    void setFileChooser(TareFileChooser chooser) { m_chooseFile = std::move(chooser); }
    void setDocumentViewer(DocumentViewer viewer) { m_showDocument = std::move(viewer); }
    // Starts with the serial number in its filter (0: every sensor) and shows the window modally.
    void ShowFor(uint32_t serialNumber);

    // Runs the query of the filter fields again and shows the first entry.
    void refresh();
    void relabel();

    HistoryTableModel *model() const { return m_model; }
    // The entry the table's current row shows; nullptr when none.
    const HistoryEntry *currentEntry() const;

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layOut();
    void showCurrent();
    void tell(bool ok, const QString &text);
    void MBtnHistExportClick();
    void MBtnHistProfileClick();
    void MBtnHistPassportClick();

    TPanel *m_border;
    TPanel *m_titleBar;
    QLabel *m_title;
    THoverImage *m_close;
    QWidget *m_content;
    QLabel *m_serialLabel, *m_vehicleLabel, *m_tankLabel, *m_engineerLabel, *m_sinceLabel, *m_untilLabel,
        *m_operationLabel;
    QLineEdit *m_serial, *m_vehicle, *m_tank, *m_engineer;
    QDateEdit *m_since, *m_until;
    QComboBox *m_operation;
    QTableView *m_table;
    QPlainTextEdit *m_detail;
    TTareCurveChart *m_chart;
    QLabel *m_count;
    QLabel *m_state;
    TMyBCP *m_export, *m_profile, *m_passport;

    HistoryTableModel *m_model;
    std::shared_ptr<HistoryStore> m_store;
    TareFileChooser m_chooseFile = TareFileChooser::system();
    DocumentViewer m_showDocument;
};

} // namespace orsa
