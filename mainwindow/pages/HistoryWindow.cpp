/*
 * Shows a modal window over the history store: a filter on top, a table of matching entries, and
 * beside it the chosen entry's text and calibration curve. A change in a filter field runs
 * refresh, which builds the filter, queries the store, hands the entries to the table model and
 * selects the first row; showCurrent then fills the detail side and enables the buttons. Export
 * writes the listed entries, while the profile and the passport first rebuild the sensor's state
 * at the chosen entry through stateAt. Outcomes and errors go to a single status line through
 * tell. Without a store the list stays empty.
 */
#include "HistoryWindow.h"

#include "TareCurveChart.h"
#include "catalog/DateText.h"
#include "catalog/uresstr.h"
#include "dialogs/logic/FileFilter.h"
#include "files/WholeFile.h"
#include "history/HistoryProfile.h"
#include "history/HistoryStore.h"
#include "mainwindow/logic/HistoryView.h"
#include "print/ReportPreview.h"
#include "service/print/PassportReport.h"
#include "ui/ErrorMark.h"
#include "ui/HoverImage.h"
#include "ui/Look.h"
#include "ui/MyBCP.h"
#include "ui/Panel.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace orsa {

namespace {

// Wide enough for every column of a usual entry beside the detail pane (a 1366 x 768 screen holds
// it); narrower, the table scrolls sideways.
constexpr QSize kStartSize(1280, 720);
constexpr int kTitleBarHeight = 40;
constexpr int kCloseSize = 24;
// The gap between the window's edge and its contents, taken off on both sides in layOut.
constexpr int kInset = 5;
constexpr QSize kButtonSize(220, 32);
// A list that long is read by narrowing the filter, not by scrolling; the query stays quick.
constexpr int kShownEntries = 2000;
// The dates' lowest value stands for "no bound" and shows as a dash.
const QDate kNoDate(2000, 1, 1);

// The comparison ignores case, so "list.CSV" stays as it is; "list" becomes "list.csv", and
// "list.txt" becomes "list.txt.csv" because another extension is not replaced.
QString withExtension(QString path, const QString &extension) {
    if (!path.endsWith(extension, Qt::CaseInsensitive))
        path += extension;
    return path;
}

// The caption's rectangle covers the whole button, so that centring it there centres it on the
// button. The name is the widget's object name, not a text the user sees; relabel sets the
// captions.
TMyBCP *makeButton(QWidget *parent, const char *name) {
    auto *button = new TMyBCP(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(kButtonSize);
    button->setCaptionGeometry(QRect(QPoint(0, 0), kButtonSize));
    button->setCaptionAlignment(Qt::AlignCenter);
    return button;
}

// A field with no bound would open its calendar at the dash's date, years back: it opens at this
// month instead, where a bound is usually looked for.
class CalendarOpensToday : public QObject {
public:
    explicit CalendarOpensToday(QDateEdit *edit) : QObject(edit), m_edit(edit) {}

protected:
    // Acts only while the field shows the dash: a field with a real date keeps its calendar at
    // that date's month. The event is passed on, so the calendar still opens as usual.
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Show && m_edit->date() == kNoDate) {
            const QDate today = QDate::currentDate();
            // The cast holds because makeDate installs this filter on the field's calendar widget
            // and on nothing else.
            static_cast<QCalendarWidget *>(watched)->setCurrentPage(today.year(), today.month());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Also this object's parent, so the filter is deleted together with the field it points to.
    QDateEdit *m_edit;
};

// The popup must be switched on before calendarWidget is asked for, since Qt gives a calendar only
// to a field that has one. The special text shows only while the date equals the minimum, which is
// why the minimum and the starting date are both kNoDate.
QDateEdit *makeDate(QWidget *parent, const char *name) {
    auto *edit = new QDateEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setCalendarPopup(true);
    edit->setMinimumDate(kNoDate);
    edit->setSpecialValueText(QStringLiteral("—"));
    edit->setDate(kNoDate);
    edit->calendarWidget()->installEventFilter(new CalendarOpensToday(edit));
    return edit;
}

// A null date means no bound. The first of January 2000 therefore cannot serve as a bound itself:
// choosing it is the same as clearing the field.
QDate boundOf(const QDateEdit *edit) {
    return edit->date() == kNoDate ? QDate() : edit->date();
}

// The entries up to the chosen one and the sensor's state they leave behind (its profile); a
// failure of either names why.
struct EntryState {
    Loaded<QList<HistoryEntry>> upTo;
    Loaded<SensorProfile> profile;
};

// The profile is worked out from the entries up to the chosen one, not from that entry alone. If
// they cannot be loaded, their error becomes the profile's error, so callers need to check only
// the profile: when it is there, upTo is there too.
EntryState stateAt(const HistoryStore &store, const HistoryEntry &entry) {
    EntryState state{store.entriesUpTo(entry.id), {}};
    state.profile =
        state.upTo ? ProfileAtEntry(*state.upTo) : Loaded<SensorProfile>::failure(state.upTo.error);
    return state;
}

} // namespace

// The widgets are held by plain pointers and deleted by their Qt parents. Everything relabel,
// showCurrent and layOut touch must exist before the calls at the end of the constructor.
THistoryWindow::THistoryWindow(QWidget *parent)
    : TBorderlessDialog(parent), m_border(new TPanel(this)), m_titleBar(new TPanel(m_border)),
      m_title(new QLabel(m_titleBar)), m_close(new THoverImage(m_titleBar)), m_content(new QWidget(m_border)),
      m_model(new HistoryTableModel(this)) {
    setObjectName(QStringLiteral("FHistory"));
    setMinimumSize(760, 480);
    resize(kStartSize);
    m_close->setObjectName(QStringLiteral("ImgFClose"));
    setupFrame({m_border, m_titleBar, m_title, m_close, look::messageBackground()});
    setEscapeCloses(true);

    // The filter, in the order Tab goes through it.
    auto *filters = new QGridLayout;
    const auto field = [this](const char *name) {
        auto *edit = new QLineEdit(m_content);
        edit->setObjectName(QLatin1String(name));
        edit->setClearButtonEnabled(true);
        // Each change of the text queries the store again; there is no separate search button.
        connect(edit, &QLineEdit::textChanged, this, &THistoryWindow::refresh);
        return edit;
    };
    m_serialLabel = new QLabel(m_content);
    m_serial = field("EdHistSerial");
    m_vehicleLabel = new QLabel(m_content);
    m_vehicle = field("EdHistVehicle");
    m_tankLabel = new QLabel(m_content);
    m_tank = field("EdHistTank");
    m_engineerLabel = new QLabel(m_content);
    m_engineer = field("EdHistEngineer");
    m_sinceLabel = new QLabel(m_content);
    m_since = makeDate(m_content, "DateHistSince");
    m_untilLabel = new QLabel(m_content);
    m_until = makeDate(m_content, "DateHistUntil");
    m_operationLabel = new QLabel(m_content);
    m_operation = new QComboBox(m_content);
    m_operation->setObjectName(QStringLiteral("ComboHistOperation"));
    // Connected only after makeDate has set the starting date; otherwise that would already run
    // refresh, before the table and the status line exist.
    connect(m_since, &QDateEdit::dateChanged, this, &THistoryWindow::refresh);
    connect(m_until, &QDateEdit::dateChanged, this, &THistoryWindow::refresh);
    connect(m_operation, &QComboBox::currentIndexChanged, this, &THistoryWindow::refresh);
    const QList<std::pair<QLabel *, QWidget *>> pairs{
        {m_serialLabel, m_serial},      {m_vehicleLabel, m_vehicle}, {m_tankLabel, m_tank},
        {m_engineerLabel, m_engineer},  {m_sinceLabel, m_since},     {m_untilLabel, m_until},
        {m_operationLabel, m_operation}};
    // Four pairs to a row, each label directly above its input. The sixth pair (i = 5) gets its
    // label in grid row 2 and its input in row 3, both in column 1.
    for (int i = 0; i < pairs.size(); ++i) {
        const auto &[label, input] = pairs[i];
        // relabel finds the input through this link to give it its accessible name.
        label->setBuddy(input);
        filters->addWidget(label, (i / 4) * 2, i % 4);
        filters->addWidget(input, (i / 4) * 2 + 1, i % 4);
    }

    m_table = new QTableView(m_content);
    m_table->setObjectName(QStringLiteral("TblHistory"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the next control instead of walking through its cells.
    m_table->setTabKeyNavigation(false);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    // Must follow setModel, which gives the table a new selection model; a connection made earlier
    // would belong to the old one.
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &THistoryWindow::showCurrent);

    m_detail = new QPlainTextEdit(m_content);
    m_detail->setObjectName(QStringLiteral("MemoHistDetail"));
    m_detail->setReadOnly(true);
    m_chart = new TTareCurveChart(m_content);
    m_chart->setObjectName(QStringLiteral("ChartHistTable"));
    m_chart->setMinimumHeight(200);

    m_count = new QLabel(m_content);
    m_count->setObjectName(QStringLiteral("LbHistCount"));
    m_state = new QLabel(m_content);
    m_state->setObjectName(QStringLiteral("LbHistState"));
    m_export = makeButton(m_content, "MBtnHistExport");
    m_profile = makeButton(m_content, "MBtnHistProfile");
    m_passport = makeButton(m_content, "MBtnHistPassport");
    connect(m_export, &TMyBCP::clicked, this, &THistoryWindow::MBtnHistExportClick);
    connect(m_profile, &TMyBCP::clicked, this, &THistoryWindow::MBtnHistProfileClick);
    connect(m_passport, &TMyBCP::clicked, this, &THistoryWindow::MBtnHistPassportClick);

    auto *right = new QVBoxLayout;
    right->addWidget(m_detail, 1);
    right->addWidget(m_chart, 1);
    auto *middle = new QHBoxLayout;
    // The table's columns are the wider need; the detail's lines are short.
    middle->addWidget(m_table, 2);
    middle->addLayout(right, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_count);
    buttons->addWidget(m_state, 1);
    buttons->addWidget(m_export);
    buttons->addWidget(m_profile);
    buttons->addWidget(m_passport);
    // The layouts built above have no parent yet; adding them here hands them and their widgets'
    // placement to the content panel.
    auto *all = new QVBoxLayout(m_content);
    all->setContentsMargins(8, 8, 8, 8);
    all->addLayout(filters);
    all->addLayout(middle, 1);
    all->addLayout(buttons);

    // MBtnHistPassportClick shows its document through this function; by default it opens the
    // report preview.
    m_showDocument = [](QWidget *parent, const PrintedDocument &document) {
        showReportPreview(document, parent);
    };
    relabel();
    layOut();
}

THistoryWindow::~THistoryWindow() = default;

// A null store is accepted: refresh then shows an empty list.
void THistoryWindow::setStore(std::shared_ptr<HistoryStore> store) {
    m_store = std::move(store);
    refresh();
}

// Serial number 0 leaves the field empty, so the list is not narrowed to one sensor. The other
// filter fields keep what they held. The call returns when the window is closed.
void THistoryWindow::ShowFor(uint32_t serialNumber) {
    m_serial->setText(serialNumber ? QString::number(serialNumber) : QString());
    // Setting the same text again emits no change signal, so without this call a window reopened
    // for the same sensor would show its earlier list.
    refresh();
    exec();
}

// Runs once from the constructor and again at each change of language. The filter's values stay as
// they are, so the store is not queried again.
void THistoryWindow::relabel() {
    const QString title = msg(msg_hist_title);
    setWindowTitle(title);
    m_title->setText(title);
    m_close->setToolTip(QCoreApplication::translate("TareCurveWindow", "Закрыть окно"));
    const QList<std::pair<QLabel *, MsgId>> labels{
        {m_serialLabel, msg_hist_serial},      {m_vehicleLabel, msg_hist_vehicle},
        {m_tankLabel, msg_hist_tank},          {m_engineerLabel, msg_hist_engineer},
        {m_sinceLabel, msg_hist_since},        {m_untilLabel, msg_hist_until},
        {m_operationLabel, msg_hist_operation}};
    for (const auto &[label, id] : labels) {
        label->setText(msg(id));
        if (QWidget *input = label->buddy()) {
            input->setAccessibleName(msg(id));
            // A field's clear button is a button of its own to a screen reader: it says what it clears.
            for (QToolButton *clear : input->findChildren<QToolButton *>())
                clear->setAccessibleName(
                    QCoreApplication::translate("HistoryWindow", "Очистить поле «%1»").arg(msg(id)));
        }
    }
    // The operations in the order of their numbers, after "every operation".
    const int chosen = m_operation->currentIndex();
    // Emptying and refilling the list moves its current index, and each move would run refresh.
    // While the list is empty its current data reads as 0, which refresh would take for an
    // operation number.
    const QSignalBlocker quiet(m_operation);
    m_operation->clear();
    m_operation->addItem(msg(msg_hist_all_operations), -1);
    for (const ChangeOperation operation : AllChangeOperations())
        m_operation->addItem(ChangeOperationText(operation), int(operation));
    // On the first run nothing was chosen (-1), which becomes 0, the item for every operation.
    // Later the index still means the same operation, as the list is refilled in the same order.
    m_operation->setCurrentIndex(std::max(chosen, 0));
    // The dates typed as the table and the printouts show them in this language, not as the
    // desktop's locale would.
    const QString dateFormat = ReportDateTimeFormat().section(QLatin1Char(' '), 0, 0);
    // Only the part of the report format before its first space is used: "dd.MM.yyyy hh:mm" would
    // give "dd.MM.yyyy".
    m_since->setDisplayFormat(dateFormat);
    m_until->setDisplayFormat(dateFormat);
    m_table->setAccessibleName(msg(msg_hist_entries));
    m_detail->setAccessibleName(msg(msg_hist_detail));
    m_chart->relabel();
    m_export->setCaption(msg(msg_hist_export));
    m_profile->setCaption(msg(msg_hist_profile));
    m_passport->setCaption(msg(msg_hist_passport));
    m_model->relabel();
    // The detail text and the placeholder are made from catalogue texts, so they are built again
    // in the new language.
    showCurrent();
}

void THistoryWindow::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange)
        relabel();
    TBorderlessDialog::changeEvent(event);
}

void THistoryWindow::resizeEvent(QResizeEvent *event) {
    layOut();
    TBorderlessDialog::resizeEvent(event);
}

// Places the frame by hand; only the content panel has a layout. At 1280 x 720 the title bar is
// 1270 wide, the close image sits at x = 1270 - 24 - 8 = 1238 in it, and the content starts at y =
// 45 with a height of 720 - 10 - 40 = 670.
void THistoryWindow::layOut() {
    m_border->setGeometry(rect());
    // Laid out before it is first shown, so that its captions can be measured as they will show.
    m_titleBar->setGeometry(kInset, kInset, width() - 2 * kInset, kTitleBarHeight);
    // The same margin on both sides keeps the title's area centred in the bar.
    m_title->setGeometry(kCloseSize, 0, m_titleBar->width() - 2 * kCloseSize, kTitleBarHeight);
    m_close->setGeometry(m_titleBar->width() - kCloseSize - 8, (kTitleBarHeight - kCloseSize) / 2, kCloseSize,
                         kCloseSize);
    m_content->setGeometry(kInset, kInset + kTitleBarHeight, width() - 2 * kInset,
                           height() - 2 * kInset - kTitleBarHeight);
    // Places the content's widgets at once instead of waiting for the event loop to do it.
    m_content->layout()->activate();
}

void THistoryWindow::refresh() {
    HistoryFilterFields fields;
    fields.serial = m_serial->text();
    fields.vehicle = m_vehicle->text();
    fields.tank = m_tank->text();
    fields.engineer = m_engineer->text();
    fields.since = boundOf(m_since);
    fields.until = boundOf(m_until);
    // The item for every operation carries -1, which leaves the operation out of the filter.
    if (const int operation = m_operation->currentData().toInt(); operation >= 0)
        fields.operation = ChangeOperation(operation);
    HistoryFilterCheck check = HistoryFilterOf(fields);
    if (check.serialRefused)
        markRefused(m_serial);
    else
        clearRefusedMark(m_serial);
    check.filter.limit = kShownEntries;
    // Also clears the message of an earlier run. A failed query below replaces the text set here,
    // so its error takes precedence over a refused serial number.
    tell(!check.serialRefused, check.serialRefused ? msg(msg_hist_bad_serial) : QString());
    QList<HistoryEntry> entries;
    if (m_store) {
        Loaded<QList<HistoryEntry>> found = m_store->query(check.filter);
        if (found)
            entries = std::move(found.value);
        else
            tell(false, msg(msg_hist_unavailable) + found.error);
    }
    m_model->setEntries(std::move(entries));
    m_table->resizeColumnsToContents();
    // Counted from the model, because the local list has been moved into it.
    const qsizetype shown = m_model->entries().size();
    // The plus says that the limit was reached and more entries may match: 1999 entries show as
    // "1999", 2000 as "2000+".
    m_count->setText(msg(msg_hist_shown) + QString::number(shown) +
                     (shown >= kShownEntries ? QStringLiteral("+") : QString()));
    if (shown > 0)
        m_table->selectRow(0);
    // Selecting a row reports only a change of the current row, and an empty result selects none;
    // this call brings the details and buttons up to date in those cases too.
    showCurrent();
}

// Null when no row is current. The next refresh replaces the model's entries, so the pointer is
// for immediate use and must not be kept.
const HistoryEntry *THistoryWindow::currentEntry() const {
    const QModelIndex current = m_table->selectionModel()->currentIndex();
    return current.isValid() ? m_model->entryAt(current.row()) : nullptr;
}

void THistoryWindow::showCurrent() {
    const HistoryEntry *entry = currentEntry();
    m_detail->setPlainText(entry ? HistoryDetailText(*entry) : QString());
    // An empty table says why it is empty rather than looking like a window still loading.
    m_detail->setPlaceholderText(m_model->entries().isEmpty() ? msg(msg_hist_none) : QString());
    const std::optional<TareTable> table = entry ? HistoryTableOf(*entry) : std::nullopt;
    // An entry without a table clears the chart as well as hiding it, so no curve of an earlier
    // entry stays behind. The detail text then has the whole column.
    m_chart->setTable(table.value_or(TareTable::cleared()));
    m_chart->setVisible(table.has_value());
    // The profile and the passport need a chosen entry; the export needs only a list that is not
    // empty.
    m_profile->setEnabled(entry != nullptr);
    m_passport->setEnabled(entry != nullptr);
    m_export->setEnabled(!m_model->entries().isEmpty());
}

void THistoryWindow::tell(bool ok, const QString &text) {
    m_state->setText(text);
    // An empty style sheet gives the label its normal colour back after an error.
    m_state->setStyleSheet(ok ? QString() : QStringLiteral("color: rgb(192, 0, 0);"));
}

// Writes the entries the table holds, so the filter and the limit of 2000 apply to the file as
// well.
void THistoryWindow::MBtnHistExportClick() {
    if (m_model->entries().isEmpty())
        return;
    const QString chosen =
        m_chooseFile.save(this, msg(msg_hist_export), QtFileFilter(msg(msg_hist_csv_filter)), nullptr);
    // An empty path means that no file was chosen; the status line is then left as it was.
    if (chosen.isEmpty())
        return;
    const Outcome saved = WriteFileWhole(withExtension(chosen, QStringLiteral(".csv")),
                                         HistoryEntriesToCsv(m_model->entries()));
    tell(bool(saved),
         saved ? msg(msg_hist_export_ok) : msg(msg_mfsc_log_save_err) + QStringLiteral(": ") + saved.error);
}

void THistoryWindow::MBtnHistProfileClick() {
    const HistoryEntry *entry = currentEntry();
    if (!entry || !m_store)
        return;
    const EntryState state = stateAt(*m_store, *entry);
    // Checked before the file dialog, so that the user is not asked for a file when there is no
    // state to write.
    if (!state.profile) {
        tell(false, msg(msg_hist_no_state) + QStringLiteral(": ") + state.profile.error);
        return;
    }
    const QString chosen =
        m_chooseFile.save(this, msg(msg_hist_profile), QtFileFilter(msg(msg_prof_filter)), nullptr);
    if (chosen.isEmpty())
        return;
    const Outcome saved = SaveProfile(withExtension(chosen, QStringLiteral(".json")), *state.profile);
    tell(bool(saved),
         saved ? msg(msg_prof_save_ok) : msg(msg_mfsc_log_save_err) + QStringLiteral(": ") + saved.error);
}

void THistoryWindow::MBtnHistPassportClick() {
    const HistoryEntry *entry = currentEntry();
    if (!entry || !m_store)
        return;
    const EntryState state = stateAt(*m_store, *entry);
    if (!state.profile) {
        tell(false, msg(msg_hist_no_state) + QStringLiteral(": ") + state.profile.error);
        return;
    }
    // Reading upTo without a check of its own is sound here: stateAt yields a profile only when
    // the entries were loaded.
    const PassportData data = HistoryPassportData(*entry, *state.profile, *state.upTo);
    // Removes a message left by an earlier action before the preview opens.
    tell(true, QString());
    // Both functions capture their own copy of the data, so painting and saving do not depend on
    // this handler's variables or on the list, which may be refreshed.
    const PrintedDocument document{msg(msg_pass_title),
                                   [data](QPagedPaintDevice *device) { return paintPassport(device, data); },
                                   [data](const QString &path) { return savePassportPdf(path, data); },
                                   PassportFileName(data.serialNumber)};
    m_showDocument(this, document);
}

} // namespace orsa
