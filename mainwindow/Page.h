#pragma once

// Base of the main window's notebook pages. A page owns its controls and handlers; the window
// hosts it, runs its menu handler, asks it for its reads on each polling tick and runs its start-up
// steps once when the window is first shown.

#include "mainwindow/logic/MenuTable.h"

#include <QWidget>

namespace orsa {

class TDUT;
class IPageHost;
class IServiceHost;

class TPage : public QWidget {
    Q_OBJECT

public:
    TPage(IPageHost &host, PageId id, QWidget *parent = nullptr);

    PageId pageId() const { return m_id; }

    // The page's menu handler (MBtnGeneralClick, MBtnCalibClick, ...): run by its menu button, and
    // by the sequencer as the page's deferred action with the main window as `sender`. The default
    // enters the page and reads nothing.
    virtual void MenuClick(QObject *sender);
    // The page's reads in a polling tick, while it is on show and polling is enabled.
    virtual void PollTick() {}
    // A polling tick found the port gone: nothing more will be read until a new selection, so a page
    // that shows live values marks them as no longer live.
    virtual void ReadingsLost() {}
    // The page's part of the window's start-up, run once when the window is first shown.
    virtual void StartUp() {}
    // Sets the captions the page takes from the message catalogue (not the form's own texts). Run by
    // every language switch, also one that found no catalogue, and after the form is re-translated.
    virtual void Relabel() {}
    // The page's part of a language switch once every caption is set: texts the page built from
    // catalogue entries are rebuilt (or dropped) in the new language.
    virtual void LanguageSwitched() {}
    // The sensor's serial number was read or written: a page that shows it shows it anew. Run on
    // every page by the window's ShowSerialNumber.
    virtual void ShowSerialNumber(uint32_t) {}
    // The page that is the password and firmware dialogs' way back to the window (the service
    // page) returns itself; the window finds it without knowing the page's class.
    virtual IServiceHost *serviceHost() { return nullptr; }

protected:
    IPageHost &host() const { return m_host; }
    TDUT &dut() const;
    // The prologue of the page's menu handler followed by ShowPage; false when the handler must
    // return at once.
    bool EnterPage();
    // The sensor object is connected; otherwise the status line reports `missing` as an error
    // (the common "no sensor" text when not given) and the handler must return.
    bool requireSensor();
    bool requireSensor(const QString &missing);
    // The start of a handler that talks to the sensor: the handler prologue, then requireSensor().
    bool beginSensorAction(int action);
    // The name a save dialog returned, with the extension its filter gives it (files/SaveName.h).
    // The dialog asked about replacing the name as typed only: when the extension was added and a
    // file of the new name exists, the user is asked here; empty when he keeps that file.
    QString saveNameAsked(const QString &chosen, const QString &filters, const QString &selected = QString());

private:
    IPageHost &m_host;
    PageId m_id;
};

} // namespace orsa
