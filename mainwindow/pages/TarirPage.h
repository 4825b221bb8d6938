#pragma once

// Page 2 "Тарирование": the tare table editor with the live level (rows added while the tank fills
// or drains), its transfer to and from the sensor, spreadsheet import and export, printing, and a
// table calculated from the tank's geometry.

#include "TareFileChooser.h"
#include "codec/LevelCalc.h"
#include "files/Outcome.h"
#include "mainwindow/Page.h"
#include "tare/FreqSteady.h"
#include "tare/TareCell.h"
#include "tare/TareFile.h"
#include "tare/TareOrder.h"

#include <functional>
#include <memory>
#include <optional>

class QMenu;
class QAction;

namespace Ui {
class TTarirPage;
}

namespace orsa {

class TFDrainStart;
class TFTankGeometry;
class TareKeyFilter;
struct AddRowResult;
class TTareCurveWindow;
class TareTable;
class TareTableModel;
class TareTitleProxy;
struct TableReadPlan;
struct TableWritePlan;

class TTarirPage : public TPage {
    Q_OBJECT

public:
    // Shows the print preview of a table; the page's default is the report's preview window.
    using PreviewShower = std::function<void(const TareTable &table, QWidget *parent)>;

    explicit TTarirPage(IPageHost &host, QWidget *parent = nullptr);
    ~TTarirPage() override;

    // MBtnTarirClick.
    void MenuClick(QObject *sender) override;
    void PollTick() override;
    void ReadingsLost() override;
    void StartUp() override;
    void Relabel() override;

    // The live level display for one raw frequency.
    void RenewTarirData(uint32_t rawFreq);
    bool FreqSteady() const { return m_freqHistory.steady(); }

    // Handlers of the page's controls (sender: the control, or the main window from the sequencer).
    void MBtnTarirAddClick(QObject *sender);
    void MBtnClearTarTblPCClick(QObject *sender);
    void ChBoxUseTarTblCh(QObject *sender);
    void AddStrClick(QObject *sender);
    void DelStrClick(QObject *sender);
    void ChBoxTarirLevelNClick(QObject *sender);
    void ChBoxTarirFreqFClick(QObject *sender);
    void MBtnGetTarTblClick(QObject *sender);
    void MBtnTarTblWriteClick(QObject *sender);
    void MBtnClearTarTblDUTClick(QObject *sender);
    void MBtnTarirExportClick(QObject *sender);
    void MBtnTarirImportClick(QObject *sender);
    void MBtnTarirTblPrintClick(QObject *sender);
    // The grid's menu: taring by filling or by draining a full tank, a table from the tank's geometry.
    void TarirFillClick(QObject *sender);
    void TarirDrainClick(QObject *sender);
    void TarirGeometryClick(QObject *sender);
    bool Draining() const { return m_fullVolume.has_value(); }
    // Opens the tare curve window, or brings it to the front.
    void MBtnTarirCurveClick(QObject *sender);

    // The screen table and its marked cell (ErrRow / ErrCol).
    const TareTable &Table() const;
    void SetTable(const TareTable &table);
    CellMark ErrCell() const;
    // The cells that break the rising order, as the grid and the curve show them.
    const QList<TareOrderBreak> &OrderBreaks() const;
    TTareCurveWindow *CurveWindow() const { return m_curve; }

    // Tests choose the files and watch the preview here.
    void SetFileChooser(TareFileChooser chooser) { m_files = std::move(chooser); }
    void SetPreviewShower(PreviewShower shower) { m_preview = std::move(shower); }

protected:
    void changeEvent(QEvent *event) override;

private:
    void setUpGrid();
    void setUpLevel();
    void connectControls();
    void registerActions();

    // The grid's current data row (1..), the first when none is current.
    int currentGridRow() const;
    void markCell(const CellMark &mark, bool makeCurrent);
    void STGTarTblKeyPress();
    void reportTooLargeEntry(const CellMark &cell, const QString &text);
    // The sensor value a new row takes: N or F as chosen, nothing when neither is.
    std::optional<uint16_t> newRowValue() const;
    void addFillingRow();
    void showAddRowResult(const AddRowResult &result);

    void relabelGridMenu();
    // Taring without a full fill (TarirModes.cpp).
    void setUpModeMenu();
    void relabelModeMenu();
    void showMode();
    void addDrainingRow();
    // The question before the screen table is replaced; true when the user agrees.
    bool confirmReplacingTable();
    // The curve window follows the table and the live value.
    void showTableOnCurve();
    void showLiveOnCurve();
    // The level display greyed (its texts disabled) while the sensor does not answer, so that a row
    // is not taken for a level that is no longer live; the next reading gives the colours back.
    void showLevelLost();

    // Transfers (TarirTransfer.cpp).
    bool transferStart(int action);
    void transferEnd();
    bool readTableBlocks(int rows);
    void reportTableRead(const TableReadPlan &plan);
    static QString tableErrorText(const TableWritePlan &plan);
    bool writeTableBlocks(int blocks, int rows);

    // Files (TarirFiles.cpp).
    Outcome writeExportFile(const QString &path, TareFileFormat &format) const;

    std::unique_ptr<Ui::TTarirPage> ui;
    TareTableModel *m_model;
    TareTitleProxy *m_titles;
    TareKeyFilter *m_keys;
    QMenu *PopMenuTarTbl;
    QAction *AddStr;
    QAction *DelStr;
    QAction *TarirFill;
    QAction *TarirDrain;
    QAction *TarirGeometry;
    TFDrainStart *m_drainStart;
    TFTankGeometry *m_geometry;
    // The full tank's volume while taring by draining; nothing while filling.
    std::optional<int> m_fullVolume;
    TTareCurveWindow *m_curve;

    FreqHistory m_freqHistory;
    // The level shown since the page was last entered: what a new row takes.
    std::optional<LevelReading> m_shownLevel;
    TareFileChooser m_files;
    PreviewShower m_preview;
};

} // namespace orsa
