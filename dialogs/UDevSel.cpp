#include "UDevSel.h"

#include "ui_UDevSel.h"

#include "SearchHost.h"
#include "catalog/uresstr.h"
#include "dialogs/logic/LinkTurn.h"
#include "protocol/DeviceSearch.h"
#include "protocol/SensorLink.h"
#include "protocol/TDUT.h"
#include "prototext/ProtocolTexts.h"
#include "serial/NetPortName.h"
#include "serial/PortFault.h"
#include "serial/URS232.h"
#include "ui/ErrorMark.h"
#include "ui/Look.h"
#include "ui/Pictures.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>

#include <algorithm>

namespace orsa {

namespace {

// How often a waiting pick checks whether the link has become free.
constexpr int kNextActIntervalMs = 50;
constexpr int kRangeMax = 254;
constexpr int kDefaultRangeStart = 0;
constexpr int kDefaultRangeStop = 5;
// The row that says nothing was found: the second one.
constexpr int kNoticeRow = 1;

// Changes one role in a copy of the widget's palette and leaves the others alone; the colour shows
// on the result rows because FormCreate turns on their autoFillBackground.
void setBackground(QWidget *widget, const QColor &color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

// Black on light grey, the selected entry white on dark grey: the look of the program's lists.
void styleList(QComboBox *combo) {
    QPalette palette = combo->palette();
    for (const auto role : {QPalette::Base, QPalette::Button, QPalette::Window})
        palette.setColor(role, QColor(242, 242, 242));
    for (const auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        palette.setColor(role, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(128, 128, 128));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    combo->setPalette(palette);
    // The drop-down list is a widget of its own and is given the same palette, so that it matches
    // the closed box.
    combo->view()->setPalette(palette);
}

} // namespace

TFDevSel::TFDevSel(ISearchHost &host, TDUT &sensor, QWidget *parent)
    : TBorderlessDialog(parent), ui(std::make_unique<Ui::TFDevSel>()), m_host(host), m_dut(sensor),
      m_turn(new LinkTurn(sensor.link(), this)), m_listPorts(&GetComPortList) {
    ui->setupUi(this);
    // Besides the ports found here, a network port can be typed: tcp://HOST:PORT or rfc2217://HOST:PORT.
    ui->ComboComPort->setEditable(true);
    setupFrame({ui->PanBorder, ui->BCPTitle, ui->LbTitle, ui->ImgFClose, look::dialogBackground()});
    styleControls();
    applyCatalogueTexts();

    TmrNextAct.setInterval(kNextActIntervalMs);
    connect(&TmrNextAct, &QTimer::timeout, this, &TFDevSel::TmrNextActTimer);
    connect(ui->ComboComPort, &QComboBox::editTextChanged, this,
            [this](const QString &text) { ui->MBtnSearch->setEnabled(!text.trimmed().isEmpty()); });
    connect(ui->MBtnPortList, &TMyBCP::clicked, this, &TFDevSel::MBtnPortListClick);
    connect(ui->MBtnSearch, &TMyBCP::clicked, this, &TFDevSel::MBtnSearchClick);
    connect(ui->ChBoxSearchBroadCast, &TMyChBox::clicked, this, &TFDevSel::ChBoxSearchClick);
    connect(ui->ChBoxSearchRange, &TMyChBox::clicked, this, &TFDevSel::ChBoxSearchClick);
    connect(ui->ChBoxSearchBroadCast, &TMyChBox::keyDown, this,
            [this](int key) { ChBoxSearchKeyDown(key, ui->ChBoxSearchBroadCast, ui->ChBoxSearchRange); });
    connect(ui->ChBoxSearchRange, &TMyChBox::keyDown, this,
            [this](int key) { ChBoxSearchKeyDown(key, ui->ChBoxSearchRange, ui->ChBoxSearchBroadCast); });
    connect(ui->BCTBStart, &QSpinBox::valueChanged, this, &TFDevSel::BCTBChange);
    connect(ui->BCTBStop, &QSpinBox::valueChanged, this, &TFDevSel::BCTBChange);
    connect(ui->ChBoxFastExchange, &TMyChBox::changedByUser, this, &TFDevSel::ChBoxFastExchangeChange);
    FormCreate();
}

TFDevSel::~TFDevSel() = default;

void TFDevSel::styleControls() {
    for (QLabel *heading : {ui->LbPortPanel, ui->LbSearchMode, ui->LbResults})
        heading->setFont(look::pixelFont(14, true));
    ui->LbRangeDash->setFont(look::pixelFont(16));
    styleList(ui->ComboComPort);
    ui->ComboComPort->setFont(look::pixelFont(15));
    ui->MBtnPortList->setPictureGeometry(QRect(1, 1, 24, 24));
    ui->MBtnPortList->setPicture(pictures::refreshPicture());
    for (TMyChBox *box : {ui->ChBoxSearchBroadCast, ui->ChBoxSearchRange}) {
        box->setImageSet(TMyChBox::RadioImages);
        box->setClnormal(look::dialogBackground());
    }
    for (QSpinBox *editor : {ui->BCTBStart, ui->BCTBStop}) {
        editor->setRange(0, kRangeMax);
        editor->setSingleStep(1);
        editor->setFont(look::pixelFont(15));
        editor->setAlignment(Qt::AlignCenter);
    }
    for (TMyChBox *box : {ui->ChBoxQuickSearch, ui->ChBoxFastExchange}) {
        box->setImageSet(TMyChBox::CheckBoxImages);
        box->setClnormal(look::dialogBackground());
        box->setColor(look::dialogBackground());
    }
    ui->BCTBStart->setValue(kDefaultRangeStart);
    ui->BCTBStop->setValue(kDefaultRangeStop);
}

void TFDevSel::applyCatalogueTexts() {
    // The typed text is the port box's own: it goes by the box's caption.
    ui->ComboComPort->lineEdit()->setAccessibleName(ui->LbPortPanel->text());
    ui->ChBoxSearchBroadCast->setCaption(msg(msg_devsel_broadcast));
    ui->ChBoxSearchRange->setCaption(msg(msg_devsel_range));
    ui->ChBoxQuickSearch->setCaption(msg(msg_devsel_quick));
    ui->ChBoxQuickSearch->setToolTip(msg(msg_devsel_quick_hint));
    ui->ChBoxFastExchange->setCaption(msg(msg_devsel_fast));
    ui->ChBoxFastExchange->setToolTip(msg(msg_devsel_fast_hint));
    setSearching(m_searching);
}

void TFDevSel::FormCreate() {
    ui->ChBoxSearchBroadCast->setChecked(true);
    ui->ChBoxSearchRange->setChecked(false);
    TClickLabel *rows[] = {ui->PRes0, ui->PRes1, ui->PRes2, ui->PRes3,
                           ui->PRes4, ui->PRes5, ui->PRes6, ui->PRes7};
    placeResultRows(rows);
    for (int i = 0; i < int(m_slots.size()); ++i) {
        TClickLabel *row = rows[i];
        m_slots[i].row = row;
        row->setFont(look::pixelFont(14));
        row->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        row->setCursor(Qt::PointingHandCursor);
        row->setAutoFillBackground(true);
        QPalette palette = row->palette();
        palette.setColor(QPalette::WindowText, Qt::blue);
        palette.setColor(QPalette::Window, look::dialogBackground());
        row->setPalette(palette);
        connect(row, &TClickLabel::clicked, this, [this, i] { PResClick(i); });
        connect(row, &TClickLabel::mouseEntered, row, [row] { setBackground(row, look::scrollBar()); });
        connect(row, &TClickLabel::mouseLeft, row, [row] { setBackground(row, look::dialogBackground()); });
    }
    clearResults();
}

// The rows keep their place and size, inside a list that scrolls sideways: a port named by a long
// path (given with --port, or a link under /dev/serial/by-id) is shown whole, to scroll to, rather
// than cut in its middle, where two ports of one adapter differ.
void TFDevSel::placeResultRows(TClickLabel *const (&rows)[8]) {
    const QRect first = rows[0]->geometry();
    const int pitch = rows[1]->y() - rows[0]->y();
    m_rowList = new QScrollArea(rows[0]->parentWidget());
    m_rowList->setObjectName(QStringLiteral("ScrollRes"));
    m_rowListHeight = pitch * 7 + first.height();
    m_rowList->setGeometry(first.x(), first.y(), first.width(), m_rowListHeight);
    m_rowList->setFrameShape(QFrame::NoFrame);
    m_rowList->setFocusPolicy(Qt::NoFocus); // the rows take the focus, and the list scrolls to them
    setBackground(m_rowList->viewport(), look::dialogBackground());
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("PanRes"));
    for (int i = 0; i < 8; ++i) {
        rows[i]->setParent(content);
        rows[i]->move(0, i * pitch);
    }
    m_rowList->setWidget(content);
    m_rowList->stackUnder(ui->ChBoxFastExchange);
}

// Every row as wide as the widest text shown (at least the list's width), the list as tall as its
// rows and its scroll bar, so that the bar sits under the last row and shows only when a row does
// not fit; eight rows too long for the list scroll up and down as well.
void TFDevSel::fitResultRows() {
    const int listWidth = m_rowList->width();
    int width = listWidth;
    int height = 0;
    for (const ResultSlot &slot : m_slots) {
        if (slot.row->isHidden())
            continue;
        width = std::max(width, slot.row->sizeHint().width());
        height = slot.row->geometry().bottom() + 1;
    }
    for (const ResultSlot &slot : m_slots)
        slot.row->resize(width, slot.row->height());
    // The bars are set outright rather than as needed: the list would lay them out only once the
    // search has given the event loop its turn, and keep an upright bar that a moment needed.
    const bool sideways = width > listWidth;
    const int bar = sideways ? m_rowList->horizontalScrollBar()->sizeHint().height() : 0;
    m_rowList->setHorizontalScrollBarPolicy(sideways ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m_rowList->setVerticalScrollBarPolicy(height + bar > m_rowListHeight ? Qt::ScrollBarAlwaysOn
                                                                         : Qt::ScrollBarAlwaysOff);
    m_rowList->resize(listWidth, std::min(m_rowListHeight, height + bar));
    m_rowList->widget()->resize(width, height);
    m_rowList->horizontalScrollBar()->setValue(0);
}

void TFDevSel::showEvent(QShowEvent *event) {
    // A show event from the window system, such as a restore after minimizing, must not reread the
    // ports or hide the results.
    if (!event->spontaneous())
        FormShow();
    TBorderlessDialog::showEvent(event);
}

void TFDevSel::FormShow() {
    MBtnPortListClick();
    for (const ResultSlot &slot : m_slots)
        slot.row->hide();
    fitResultRows();
    setSearching(false);
}

void TFDevSel::changeEvent(QEvent *event) {
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        applyCatalogueTexts();
    }
    TBorderlessDialog::changeEvent(event);
}

void TFDevSel::MBtnPortListClick() {
    const QStringList names = PortListNames(m_listPorts());
    ui->ComboComPort->clear();
    ui->ComboComPort->addItems(names);
    // A negative index means there is no port to choose, and the search button is then disabled.
    const int index = PortIndexToSelect(names, m_host.PreselectedPort());
    ui->ComboComPort->setCurrentIndex(index);
    ui->MBtnSearch->setEnabled(index >= 0);
}

// The box's own toggle follows and checks the clicked one, so exactly one stays checked.
void TFDevSel::ChBoxSearchClick() {
    ui->ChBoxSearchBroadCast->setChecked(false);
    ui->ChBoxSearchRange->setChecked(false);
}

// The box toggles after this, so the pair ends in opposite states whichever one had the check.
void TFDevSel::ChBoxSearchKeyDown(int key, TMyChBox *box, TMyChBox *other) {
    // With broadcast checked, Space on the range box copies its unchecked state to broadcast, and
    // the toggle that follows checks range. Space on a box already checked moves the check to the
    // other one.
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)
        other->setChecked(box->checked());
}

// runSearch marks both editors for a refused range, since either end may be the wrong one, so a
// change to either clears both marks.
void TFDevSel::BCTBChange() {
    clearRefusedMark(ui->BCTBStart);
    clearRefusedMark(ui->BCTBStop);
}

void TFDevSel::setFastExchange(bool fast, int turnaroundMs) {
    ui->ChBoxFastExchange->setChecked(fast);
    // Stored before applyLinkTiming, which reads it, and kept for later picks and changes of the
    // box.
    m_turnaroundMs = turnaroundMs;
    applyLinkTiming();
}

bool TFDevSel::fastExchange() const {
    return ui->ChBoxFastExchange->checked();
}

void TFDevSel::ChBoxFastExchangeChange() {
    // The link is switched before the signal goes out, so receivers find the new timing already in
    // force.
    applyLinkTiming();
    emit fastExchangeChosen(fastExchange());
}

void TFDevSel::applyLinkTiming() {
    PortAccess &port = m_dut.link().port();
    port.setTiming(fastExchange() ? port.timing().fast(m_turnaroundMs) : port.timing().protocol());
}

void TFDevSel::setSearching(bool searching) {
    m_searching = searching;
    ui->MBtnSearch->setCaption(msg(searching ? msg_devsel_abort : msg_devsel_search));
}

// A click during a search arrives here while the outer call is still inside runSearch; it only
// raises m_abort, and the outer call then ends the search and restores the caption. With the link
// busy, the whole handler is run again in its turn, so the checks above are made afresh at that
// time.
void TFDevSel::MBtnSearchClick() {
    if (m_selecting)
        return; // a pick is talking to the sensor; a search now would cut it off
    if (m_searching) {
        m_abort = true; // the search stops after its current request
        return;
    }
    if (m_dut.link().Busy()) {
        // The search would close the port under the exchange that is waiting for its reply.
        m_turn->run([this] { MBtnSearchClick(); });
        return;
    }
    // A pick still waiting refers to a row of the old list, which the search is about to clear.
    cancelPendingPick();
    setSearching(true);
    runSearch();
    setSearching(false);
}

void TFDevSel::runSearch() {
    const std::optional<AddressRange> range = SearchAddressRange(
        ui->ChBoxSearchBroadCast->checked(), ui->BCTBStart->value(), ui->BCTBStop->value());
    if (!range) {
        markRefused(ui->BCTBStart);
        markRefused(ui->BCTBStop);
        m_host.StatMsg(StatError, msg(msg_devsel_wrong_range));
        return;
    }
    clearResults();
    m_host.StatMsg(StatInfo, msg(msg_devsel_searching));
    m_abort = false;
    const QString portName = ui->ComboComPort->currentText().trimmed();
    m_found = 0;
    const SearchPace pace = ui->ChBoxQuickSearch->checked() ? SearchPace::Quick : SearchPace::Full;
    m_host.ProgressSetRange(0,
                            SearchRequestCount(range->start, range->stop, pace, SearchSpeedCount(portName)));
    // A raw network port runs at the server's speed: the search asks the speed of the last link only.
    const uint32_t givenSpeed = m_dut.Speed != 0 ? m_dut.Speed : 19200;
    if (PortSpeedIsFixed(portName))
        m_host.StatMsg(StatInfo, msg(msg_net_search_one_speed).arg(givenSpeed));

    SearchHooks hooks;
    hooks.step = [this] { m_host.ProgressAdvance(1); };
    hooks.skipped = [this](int requests) { m_host.ProgressAdvance(requests); };
    hooks.found = [this, &portName](const SearchResult &result, int number) {
        showResult(portName, result, number);
    };
    hooks.abortRequested = [this] { return m_abort; };
    const SearchOutcome outcome =
        SearchSensors(m_dut, portName, range->start, range->stop, hooks, pace, givenSpeed);

    if (outcome.portFailed) {
        // A network port's failure has causes of its own (no server, a malformed address).
        m_host.StatMsg(StatError, NetPortKindOf(portName) != NetPortKind::None
                                      ? PortFaultText(m_dut.link().port().openFault(), portName)
                                      : msg(msg_devsel_port_fail));
        m_host.ProgressHide();
        return;
    }
    m_host.ProgressHide();
    if (m_found == 0)
        showNotice(msg(outcome.faultyReplies > 0 ? msg_devsel_faulty_replies : msg_devsel_not_found));
    // Why nothing answered, where the line tells it; an aborted search has not asked everywhere.
    const LinkDiagnosis diagnosis =
        m_found == 0 && !m_abort ? DiagnoseLink(m_dut.link().seen()) : LinkDiagnosis{};
    if (!diagnosis.text.isEmpty())
        m_host.StatMsg(StatInfo, diagnosis.text);
    else
        m_host.StatMsg(StatSuccess, msg(m_abort ? msg_devsel_search_abort : msg_devsel_search_finish));
}

void TFDevSel::clearResults() {
    for (ResultSlot &slot : m_slots) {
        slot.row->hide();
        slot.row->clear();
        slot.row->setToolTip(QString());
        slot.row->setAccessibleName(QString());
        slot.address = 0;
        slot.speed = 0;
    }
    fitResultRows();
}

void TFDevSel::showResult(const QString &portName, const SearchResult &result, int number) {
    ResultSlot &slot = m_slots[number - 1];
    slot.address = result.address;
    slot.speed = result.speed;
    const QString text = SearchRowText(number, portName, result.address, result.speed);
    slot.row->setText(text);
    // The whole row at a glance, also while the list is scrolled to another part of it.
    slot.row->setToolTip(text);
    slot.row->setAccessibleName(text.trimmed());
    slot.row->setClickable(true);
    slot.row->show();
    fitResultRows();
    m_found = number;
}

void TFDevSel::showNotice(const QString &text) {
    // A notice, not a sensor: nothing to pick, for the keyboard and assistive technology either.
    m_slots[kNoticeRow].row->setClickable(false);
    m_slots[kNoticeRow].row->setText(text);
    m_slots[kNoticeRow].row->show();
    fitResultRows();
}

void TFDevSel::PResClick(int slot) {
    if (m_slots[slot].speed == 0)
        return; // the notice row, or a row without a sensor
    if (m_searching || m_dut.link().Busy()) {
        // The search winds up first, or the exchange under way ends; the timer picks the row once the
        // link is free.
        m_abort = m_abort || m_searching;
        // Stored one higher than the index so that 0 can mean no pick: a click on index 2 is kept
        // as 3, and the timer subtracts 1 again. A later click replaces an earlier one that is
        // still waiting.
        m_pendingPick = slot + 1;
        TmrNextAct.start();
        return;
    }
    selectResult(slot);
}

void TFDevSel::TmrNextActTimer() {
    // Returning without stopping the timer means the pick is tried again at the next tick.
    if (m_dut.link().Busy() || m_searching || m_selecting)
        return;
    TmrNextAct.stop();
    const int pick = m_pendingPick;
    // Cleared before the pick starts, so pendingPick() no longer reports it while the sensor is
    // being asked.
    m_pendingPick = 0;
    if (pick > 0)
        selectResult(pick - 1);
}

void TFDevSel::selectResult(int slot) {
    const ResultSlot picked = m_slots[slot];
    if (m_selecting || picked.speed == 0)
        return;
    m_selecting = true;
    PortAccess &port = m_dut.link().port();
    if (port.isOpen())
        port.close();
    m_dut.Connected = false;
    m_dut.PortName = ui->ComboComPort->currentText().trimmed();
    m_dut.Speed = picked.speed;
    m_dut.Address = picked.address;
    applyLinkTiming(); // a new session: a fast exchange that fell back is tried again
    const bool answered = m_dut.link().open(m_dut.PortName, m_dut.Speed) == 0 && m_dut.Identify();
    m_selecting = false;
    // Closed with the close picture while the sensor was being asked: the user wants no sensor.
    if (!answered || !isVisible())
        return;
    m_dut.Connected = true;
    emit portChosen(m_dut.PortName);
    accept();
}

void TFDevSel::cancelPendingPick() {
    TmrNextAct.stop();
    m_pendingPick = 0;
}

// Also covers work still under way: m_abort ends a running search, and a pick in progress finds
// the dialog hidden and leaves Connected false.
void TFDevSel::closePicturePressed() {
    m_abort = true;
    cancelPendingPick();
    m_dut.Connected = false;
    close();
}

} // namespace orsa
