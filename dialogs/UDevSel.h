#pragma once

// The device search dialog: finds sensors on one port, by a broadcast or over a range of addresses
// at each of the five line speeds, lists up to eight answers, and makes the one the user clicks the
// selected sensor. The search runs inside the search button's handler; the serial waits keep the
// dialog responsive, so the same button aborts it and a click on a row aborts it and picks that row
// once the search has wound up.
//
// Two options sit beside the search: the quick range search (one broadcast per speed first, silent
// speeds left out, shorter waits) for this dialog's searches, and the fast exchange with the sensors,
// which the program keeps in "Form.ini" and which takes effect at once: for the next search and for
// the sensor picked. Each pick starts a new session, so a fast exchange that fell back to the
// protocol's timing is tried again with the next sensor picked.

#include "BorderlessDialog.h"
#include "codec/LinkTiming.h"
#include "dialogs/logic/DevSelLogic.h"

#include <QStringList>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QScrollArea;

namespace Ui {
class TFDevSel;
}

namespace orsa {

class LinkTurn;
class ISearchHost;
class TClickLabel;
class TDUT;
class TMyChBox;
struct SearchResult;

class TFDevSel : public TBorderlessDialog {
    Q_OBJECT

public:
    using PortLister = std::function<QStringList()>;

    // sensor is the object a pick configures and connects (the program's DUT).
    TFDevSel(ISearchHost &host, TDUT &sensor, QWidget *parent = nullptr);
    ~TFDevSel() override;

    // Where the port names come from; GetComPortList unless a test says otherwise.
    void setPortLister(PortLister lister) { m_listPorts = std::move(lister); }

    bool searching() const { return m_searching; }
    // 0, or the row (1..8) clicked during a search, waiting to be picked.
    int pendingPick() const { return m_pendingPick; }
    // Results of the last search, 0..8.
    int found() const { return m_found; }

    // The fast exchange as "Form.ini" holds it, with its pause after each reply; put on the link.
    void setFastExchange(bool fast, int turnaroundMs);
    bool fastExchange() const;

signals:
    // The user has turned the fast exchange on or off (already on the link): the choice to keep.
    void fastExchangeChosen(bool fast);
    // A sensor on this port answered the pick: the port to offer first next time (a typed network
    // address included).
    void portChosen(const QString &portName);

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closePicturePressed() override;

private:
    // One line of the result list: its row, and the sensor it shows (speed 0: none).
    struct ResultSlot {
        TClickLabel *row = nullptr;
        uint8_t address = 0;
        uint32_t speed = 0;
    };

    void FormCreate();
    void FormShow();
    void MBtnPortListClick();
    void ChBoxSearchClick();
    void ChBoxSearchKeyDown(int key, TMyChBox *box, TMyChBox *other);
    void BCTBChange();
    void ChBoxFastExchangeChange();
    void MBtnSearchClick();
    void PResClick(int slot);
    void TmrNextActTimer();

    void styleControls();
    void placeResultRows(TClickLabel *const (&rows)[8]);
    void fitResultRows();
    void applyCatalogueTexts();
    void setSearching(bool searching);
    void runSearch();
    void clearResults();
    void showResult(const QString &portName, const SearchResult &result, int number);
    void showNotice(const QString &text);
    void selectResult(int slot);
    void cancelPendingPick();
    // Puts the link on the fast exchange or on the protocol's timing, as the box says.
    void applyLinkTiming();

    std::unique_ptr<Ui::TFDevSel> ui;
    ISearchHost &m_host;
    TDUT &m_dut;
    // Clicks that talk to the sensor wait for a free link.
    LinkTurn *m_turn;
    PortLister m_listPorts;
    std::array<ResultSlot, 8> m_slots;
    // The rows' list, which scrolls sideways to a row too long for it, and the height of eight rows.
    QScrollArea *m_rowList = nullptr;
    int m_rowListHeight = 0;
    QTimer TmrNextAct;
    int m_found = 0;
    bool m_searching = false;
    bool m_selecting = false;
    bool m_abort = false;
    int m_pendingPick = 0;
    int m_turnaroundMs = kProtocolTurnaroundMs;
};

} // namespace orsa
