// The tare page: its controls, the grid editing, the live level display, adding rows, clearing the
// screen table and the use-table switch. Transfers and files have units of their own.

#include "TarirPage.h"

#include "PageControls.h"
#include "TareCurveChart.h"
#include "TareCurveWindow.h"
#include "TareGrid.h"
#include "TareLevelChart.h"
#include "catalog/uresstr.h"
#include "dialogs/MsgDlg.h"
#include "mainwindow/PageHost.h"
#include "mainwindow/logic/DeferredActions.h"
#include "protocol/TDUT.h"
#include "tare/TareEdit.h"
#include "tare/TareLevelView.h"
#include "tare/model/TareTableModel.h"
#include "tare/print/TarePreview.h"
#include "ui_TarirPage.h"

#include <QCoreApplication>
#include <QMenu>

namespace orsa {

namespace {

// The form's own title of the volume column; the catalogue's title replaces it at a language switch.
const QString kFormVolumeTitle = QStringLiteral("Объем, л.");

} // namespace

// The order of the calls matters: setupUi creates the widgets, setUpGrid the menu actions that are
// null until then, and connectControls connects both. The last call hands the curve the initial
// table, since later updates come only from the model's change signals or from opening the curve
// window.
TTarirPage::TTarirPage(IPageHost &host, QWidget *parent)
    : TPage(host, PageTarir, parent), ui(std::make_unique<Ui::TTarirPage>()),
      m_model(new TareTableModel(this)), m_titles(new TareTitleProxy(this)),
      m_keys(new TareKeyFilter([this] { STGTarTblKeyPress(); }, this)), PopMenuTarTbl(new QMenu(this)),
      AddStr(nullptr), DelStr(nullptr), TarirFill(nullptr), TarirDrain(nullptr), TarirGeometry(nullptr),
      m_drainStart(nullptr), m_geometry(nullptr), m_curve(new TTareCurveWindow(this)),
      m_files(TareFileChooser::system()), m_preview(showTarePrintPreview) {
    ui->setupUi(this);
    setUpGrid();
    setUpLevel();
    connectControls();
    registerActions();
    showTableOnCurve();
}

TTarirPage::~TTarirPage() = default;

void TTarirPage::setUpGrid() {
    m_titles->setSourceModel(m_model);
    m_titles->setTitle(TareColVolume, kFormVolumeTitle);
    QTableView *grid = ui->STGTarTbl;
    // The view shows the title proxy, not the table model. An index given to the view must
    // therefore come from m_titles or be mapped through it, as markCell does.
    grid->setModel(m_titles);
    grid->setItemDelegate(new TareCellDelegate(*m_model, m_keys, grid));
    setUpTareGridLook(grid);
    grid->installEventFilter(m_keys);
    // Qt calls the filter installed last first, so TareAutoAppend sees a key before m_keys does.
    grid->installEventFilter(new TareAutoAppend(grid, *m_model));
    grid->setCurrentIndex(m_titles->index(0, TareColVolume));

    PopMenuTarTbl->setObjectName(QStringLiteral("PopMenuTarTbl"));
    // Created without text; relabelGridMenu supplies it both here and after a language switch.
    // setUpModeMenu comes last because it appends its entries below these two.
    AddStr = PopMenuTarTbl->addAction(QString());
    AddStr->setObjectName(QStringLiteral("AddStr"));
    DelStr = PopMenuTarTbl->addAction(QString());
    DelStr->setObjectName(QStringLiteral("DelStr"));
    relabelGridMenu();
    setUpModeMenu();
}

void TTarirPage::relabelGridMenu() {
    AddStr->setText(QCoreApplication::translate("TTarirPage", "Вставить строку"));
    DelStr->setText(QCoreApplication::translate("TTarirPage", "Удалить строку"));
}

void TTarirPage::setUpLevel() {
    setUpTareLevelChart(ui->Chart2);
    ui->ChBoxTarirLevelN->setCaptionColor(Qt::blue);
    ui->ChBoxTarirFreqF->setCaptionColor(QColor(0, 120, 0));
}

void TTarirPage::connectControls() {
    // A scroll area reports this position in viewport coordinates, so it is mapped through the
    // viewport; mapping through the grid itself would shift the menu by the size of the headers.
    connect(ui->STGTarTbl, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopMenuTarTbl->popup(ui->STGTarTbl->viewport()->mapToGlobal(pos)); });
    connect(m_model, &TareTableModel::numberTooLarge, this, &TTarirPage::reportTooLargeEntry);
    // Every edit of the table reaches the curve: typing, rows inserted or deleted, a new table.
    connect(m_model, &QAbstractItemModel::dataChanged, this, &TTarirPage::showTableOnCurve);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &TTarirPage::showTableOnCurve);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, &TTarirPage::showTableOnCurve);
    connect(m_model, &QAbstractItemModel::modelReset, this, &TTarirPage::showTableOnCurve);
    connect(AddStr, &QAction::triggered, this, [this] { AddStrClick(AddStr); });
    connect(DelStr, &QAction::triggered, this, [this] { DelStrClick(DelStr); });
    connect(ui->ChBoxTarirLevelN, &TMyChBox::clicked, this,
            [this] { ChBoxTarirLevelNClick(ui->ChBoxTarirLevelN); });
    connect(ui->ChBoxTarirFreqF, &TMyChBox::clicked, this,
            [this] { ChBoxTarirFreqFClick(ui->ChBoxTarirFreqF); });
    // The marker depends on which box is checked. It is renewed on changedByUser and not on
    // clicked, because the clicked handlers uncheck both boxes and newRowValue has nothing to
    // return at that moment.
    for (TMyChBox *choice : {ui->ChBoxTarirLevelN, ui->ChBoxTarirFreqF})
        connect(choice, &TMyChBox::changedByUser, this, &TTarirPage::showLiveOnCurve);
    connect(ui->ChBoxUseTarTbl, &TMyChBox::changedByUser, this,
            [this] { ChBoxUseTarTblCh(ui->ChBoxUseTarTbl); });

    // One handler signature for all buttons; the lambda passes the button itself as the sender.
    // The pointers are copied into the lambdas, so the local array need not outlive this method.
    const std::pair<TMyBCP *, void (TTarirPage::*)(QObject *)> buttons[] = {
        {ui->MBtnTarirAdd, &TTarirPage::MBtnTarirAddClick},
        {ui->MBtnGetTarTbl, &TTarirPage::MBtnGetTarTblClick},
        {ui->MBtnTarTblWrite, &TTarirPage::MBtnTarTblWriteClick},
        {ui->MBtnTarirImport, &TTarirPage::MBtnTarirImportClick},
        {ui->MBtnTarirExport, &TTarirPage::MBtnTarirExportClick},
        {ui->MBtnClearTarTblDUT, &TTarirPage::MBtnClearTarTblDUTClick},
        {ui->MBtnClearTarTblPC, &TTarirPage::MBtnClearTarTblPCClick},
        {ui->MBtnTarirTblPrint, &TTarirPage::MBtnTarirTblPrintClick},
        {ui->MBtnTarirCurve, &TTarirPage::MBtnTarirCurveClick},
    };
    // Structured bindings are copied into the lambdas by name: clang before 16 cannot capture them.
    for (const auto &[button, handler] : buttons)
        connect(button, &TMyBCP::clicked, this,
                [this, button = button, handler = handler] { (this->*handler)(button); });
}

// An id must lead to the handler that passes the same id to BeginHandler, as ActTarirAdd does with
// MBtnTarirAddClick. Printing and the curve have no entry here; their handlers do not call
// BeginHandler.
void TTarirPage::registerActions() {
    const std::pair<int, void (TTarirPage::*)(QObject *)> actions[] = {
        {ActGetTarTbl, &TTarirPage::MBtnGetTarTblClick},
        {ActClearTarTblPC, &TTarirPage::MBtnClearTarTblPCClick},
        {ActClearTarTblDUT, &TTarirPage::MBtnClearTarTblDUTClick},
        {ActTarTblWrite, &TTarirPage::MBtnTarTblWriteClick},
        {ActTarirAdd, &TTarirPage::MBtnTarirAddClick},
        {ActTarirExport, &TTarirPage::MBtnTarirExportClick},
        {ActTarirImport, &TTarirPage::MBtnTarirImportClick},
        {ActUseTarTbl, &TTarirPage::ChBoxUseTarTblCh},
    };
    for (const auto &[action, handler] : actions)
        host().RegisterAction(action,
                              [this, handler = handler](QObject *sender) { (this->*handler)(sender); });
}

// With N checked, newRowValue has a value to offer from the start. Dropping the full volume
// returns the page to filling, and showMode must follow it so that the menu's check marks agree.
void TTarirPage::StartUp() {
    ui->ChBoxTarirLevelN->setChecked(true);
    ui->ChBoxTarirFreqF->setChecked(false);
    m_fullVolume.reset();
    showMode();
}

void TTarirPage::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        // After retranslateUi, so that the catalogue's texts win over those the form sets.
        Relabel();
    }
    TPage::changeEvent(event);
}

// Dropping the proxy's titles lets the model's own translated title of the volume column show
// through. The N and F captions get their plain catalogue texts, which stay until the next
// RenewTarirData sets captions for a reading.
void TTarirPage::Relabel() {
    m_titles->clearTitles();
    m_model->retranslate();
    ui->ChBoxTarirLevelN->setCaption(msg(msg_tar_level));
    ui->ChBoxTarirFreqF->setCaption(msg(msg_tar_freq));
    ui->MBtnTarirAdd->setCaption(msg(msg_tar_add_line));
    ui->MBtnGetTarTbl->setCaption(msg(msg_tar_read_table));
    ui->MBtnTarTblWrite->setCaption(msg(msg_tar_write_table));
    ui->MBtnTarirImport->setCaption(msg(msg_tar_import));
    ui->MBtnTarirExport->setCaption(msg(msg_tar_export));
    ui->MBtnClearTarTblDUT->setCaption(msg(msg_tar_clear_dut));
    ui->MBtnClearTarTblPC->setCaption(msg(msg_tar_clear_pc));
    ui->MBtnTarirTblPrint->setCaption(msg(msg_tar_print));
    relabelGridMenu();
    relabelModeMenu();
    ui->MBtnTarirCurve->setCaption(QCoreApplication::translate("TTarirPage", "Кривая"));
    m_curve->relabel();
}

// --- entering the page and the live level ---

void TTarirPage::MenuClick(QObject *) {
    if (!EnterPage())
        return;
    if (!dut().Connected)
        return;
    // Forgets the reading of the previous visit: until a new one arrives, newRowValue falls back
    // to the sensor object, the curve shows no marker and showLevelLost has nothing to grey out.
    m_shownLevel.reset();
    // Failures keep the previous calibration for the display; the operations report them.
    dut().ReadCalibState();
    dut().ReadCalibFreqs();
    // Comes after the calibration reads because RenewTarirData computes the level from what they
    // stored. The display is renewed only if this is still the current page by then; polling is
    // switched on either way.
    if (host().CurrentPage() == PageTarir && dut().ReadRawFreq())
        RenewTarirData(dut().RawFreq);
    host().SetPollEnabled(true);
}

void TTarirPage::PollTick() {
    if (dut().ReadRawFreq())
        RenewTarirData(dut().RawFreq);
    else
        showLevelLost();
}

void TTarirPage::ReadingsLost() {
    showLevelLost();
}

// Greys the last reading instead of erasing it: the bar keeps its height and the labels their
// text. Nothing happens if no reading has been shown since the page was entered. The next
// RenewTarirData restores the colours and enables the labels again.
void TTarirPage::showLevelLost() {
    if (!m_shownLevel)
        return;
    showTareLevelBar(ui->Chart2, m_shownLevel->percent, StaleReadingColour());
    for (QLabel *label : {ui->LbLevelProcTarir, ui->LbTarirRawFreq}) {
        label->setEnabled(false);
        SetTextColour(label, StaleReadingColour());
    }
}

void TTarirPage::RenewTarirData(uint32_t rawFreq) {
    const TDUT &sensor = dut();
    const TareCalibration calibration{sensor.CalibState, sensor.FreqEmpty, sensor.FreqFull,
                                      sensor.FreqOutMax};
    // m_freqHistory is a member handed over at each reading, so the result can depend on earlier
    // frequencies as well as on rawFreq.
    const TareLevelView view = renewTareLevel(m_freqHistory, calibration, rawFreq);
    // Must be stored before showLiveOnCurve below, which takes the marker's value from it through
    // newRowValue.
    m_shownLevel = view.reading;
    ui->ChBoxTarirLevelN->setCaption(view.levelCaption);
    ui->ChBoxTarirFreqF->setCaption(view.freqCaption);
    showTareLevelBar(ui->Chart2, view.reading.percent, QColor::fromRgb(view.barRgb));
    ui->LbLevelProcTarir->setText(view.percentText);
    ui->LbTarirRawFreq->setText(view.rawFreqText);
    SetTextColour(ui->LbLevelProcTarir, QColor::fromRgb(view.textRgb));
    SetTextColour(ui->LbTarirRawFreq, QColor::fromRgb(view.textRgb));
    for (QLabel *label : {ui->LbLevelProcTarir, ui->LbTarirRawFreq})
        label->setEnabled(true);
    showLiveOnCurve();
}

// --- the curve ---

void TTarirPage::MBtnTarirCurveClick(QObject *) {
    showTableOnCurve();
    showLiveOnCurve();
    // show alone does not bring a window that is already open to the front; raise and
    // activateWindow do that.
    m_curve->show();
    m_curve->raise();
    m_curve->activateWindow();
}

void TTarirPage::showTableOnCurve() {
    m_curve->chart()->setTable(Table());
}

// The marker shows what a new row would take now.
void TTarirPage::showLiveOnCurve() {
    // Without a reading on this page the marker is removed, although newRowValue could still offer
    // the sensor object's stored value.
    const std::optional<uint16_t> value = m_shownLevel ? newRowValue() : std::nullopt;
    m_curve->chart()->setLiveValue(value ? std::optional<double>(*value) : std::nullopt);
}

// --- the grid ---

const TareTable &TTarirPage::Table() const {
    return m_model->table();
}

void TTarirPage::SetTable(const TareTable &table) {
    m_model->setTable(table);
}

CellMark TTarirPage::ErrCell() const {
    return m_model->mark();
}

const QList<TareOrderBreak> &TTarirPage::OrderBreaks() const {
    return m_model->breaks();
}

// Table rows count from 1 and Qt's from 0: with the fifth row current, row() is 4 and the result
// is 5. Callers subtract 1 again before they address the model. Without a current cell the first
// row is taken.
int TTarirPage::currentGridRow() const {
    const QModelIndex current = ui->STGTarTbl->currentIndex();
    return current.isValid() ? current.row() + 1 : 1;
}

void TTarirPage::markCell(const CellMark &mark, bool makeCurrent) {
    m_model->setMark(mark);
    // The mark holds table coordinates; indexOfCell gives an index of the table model, which has
    // to be mapped because the view works with the proxy's indexes.
    if (makeCurrent)
        ui->STGTarTbl->setCurrentIndex(m_titles->mapFromSource(m_model->indexOfCell(mark.row, mark.column)));
    // Repaints all visible cells, so that a cell marked before loses its background too.
    ui->STGTarTbl->viewport()->update();
}

// The cell is marked by the model; the status line says what is wrong with it.
void TTarirPage::reportTooLargeEntry(const CellMark &cell, const QString &text) {
    host().StatMsg(StatError, msg(msg_mfsc_tartbl_errval) + QStringLiteral(": ") +
                                  tareRowProblemText(cell.row, TareCellProblem::TooLarge, cell.column, text));
}

void TTarirPage::STGTarTblKeyPress() {
    m_model->clearMark();
}

void TTarirPage::AddStrClick(QObject *) {
    if (Table().isFull())
        return;
    // The new row goes in above the current one: with row 5 current, insertRows gets 4 and the old
    // row 5 becomes row 6. A full table is left as it is, without a message.
    m_model->insertRows(currentGridRow() - 1, 1);
}

void TTarirPage::DelStrClick(QObject *) {
    // The table keeps at least one row, so the last one is not even asked about.
    if (Table().rowCount() < 2)
        return;
    // Read once before the dialog, so that the row number in the question is the one removed
    // afterwards.
    const int row = currentGridRow();
    const int answer =
        host().MsgDlg().ShowMsgDlg(MsgIconQuestion, msg(msg_mfsc_tbl_delline), deleteRowQuestion(row),
                                   MsgDlgBoth, msg(msg_mfsc_calibrst_cancel), msg(msg_mfsc_tbl_delline_del));
    if (answer == DlgApplied)
        m_model->removeRows(row - 1, 1);
}

// --- N or F ---

// The box clicked toggles itself after this, so exactly that one ends up checked.
void TTarirPage::ChBoxTarirLevelNClick(QObject *) {
    ui->ChBoxTarirLevelN->setChecked(false);
    ui->ChBoxTarirFreqF->setChecked(false);
}

void TTarirPage::ChBoxTarirFreqFClick(QObject *) {
    ChBoxTarirLevelNClick(nullptr);
}

// N and F as the level display last showed them on this page; the sensor object's stored values
// (from the General page's live data) only until the display has computed its own.
std::optional<uint16_t> TTarirPage::newRowValue() const {
    // N is looked at first, then F. With neither checked there is no value, and the caller has to
    // cope with an empty result.
    const TDUT &sensor = dut();
    if (ui->ChBoxTarirLevelN->checked())
        return m_shownLevel ? m_shownLevel->n : sensor.LevelN;
    if (ui->ChBoxTarirFreqF->checked())
        return m_shownLevel ? m_shownLevel->f : sensor.FreqF;
    return std::nullopt;
}

// --- adding rows, clearing, the use-table switch ---

void TTarirPage::MBtnTarirAddClick(QObject *) {
    // Checked before BeginHandler, so this exit has no polling to restore; each path after
    // BeginHandler ends by switching polling on.
    if (!requireSensor())
        return;
    if (!host().BeginHandler(ActTarirAdd))
        return;
    // An unstable level would put a value into the table that does not belong to the volume filled
    // in, so the row is refused before either mode is considered.
    if (!dut().LevelStable) {
        host().StatMsg(StatError, msg(msg_mfsc_level_notstab));
        host().SetPollEnabled(true);
        return;
    }
    if (Draining())
        addDrainingRow();
    else
        addFillingRow();
    host().SetPollEnabled(true);
}

void TTarirPage::addFillingRow() {
    // A copy: addMeasuredRow works on it, and when it refuses the row the copy is dropped and the
    // grid stays untouched.
    TareTable table = Table();
    const AddRowResult result = addMeasuredRow(table, ui->BCTBTarirStep->value(), newRowValue());
    if (result.status == AddRowStatus::Added) {
        // Appended through the model, so that the grid keeps its current cell and scroll position.
        const int added = table.rowCount();
        // The model needs the row before its cells can be set. The new row is the last of the
        // copy, so the copy's row count is its number: 4 rows before make the copy 5 long, the
        // model grows to 5 and the cells of row 5 are filled.
        m_model->appendEmptyRow();
        for (int column : {TareColVolume, TareColValue})
            m_model->setData(m_model->indexOfCell(added, column), table.text(added, column));
        ui->STGTarTbl->scrollToBottom();
    }
    showAddRowResult(result);
}

// Common end of filling and draining. A marked cell is shown without becoming the current one, so
// the user's place in the grid is not lost.
void TTarirPage::showAddRowResult(const AddRowResult &result) {
    if (result.mark.isSet())
        markCell(result.mark, false);
    host().StatMsg(result.status == AddRowStatus::Added ? StatSuccess : StatError, addRowMessage(result));
}

void TTarirPage::MBtnClearTarTblPCClick(QObject *) {
    if (!host().BeginHandler(ActClearTarTblPC))
        return;
    // Asked even when the grid holds no entered rows, unlike in the drain and geometry modes. Only
    // the screen table is cleared; nothing is sent to the sensor.
    if (confirmReplacingTable())
        m_model->setTable(TareTable::cleared());
    host().SetPollEnabled(true);
}

void TTarirPage::ChBoxUseTarTblCh(QObject *) {
    // This switch reports its Russian text in every language.
    if (!host().BeginHandler(ActUseTarTbl) || !requireSensor(QStringLiteral("Нет связи с датчиком.")))
        return;
    // The box already shows the user's choice, and that is what gets written. If the write fails,
    // the box goes back to the state held in the sensor object, and this method adds no message of
    // its own.
    if (dut().WriteUseTable(ui->ChBoxUseTarTbl->checked()))
        host().StatMsg(StatSuccess, msg(msg_mfsc_savesett_ok));
    else
        ui->ChBoxUseTarTbl->setChecked(dut().UseTable);
    host().SetPollEnabled(true);
}

} // namespace orsa
