#pragma once

// A dialog's click that talks to the sensor waits for its turn on the link. The dialogs are modal,
// but the main window's timers go on: a click can arrive while a polling tick's exchange waits for
// its reply, and running it then would only have its transactions refused. Like the main window's
// sequencer, the turn keeps one pending action and runs it as soon as the link is free; a later
// click replaces one that has not run yet.

#include <QObject>
#include <QTimer>

#include <functional>

namespace orsa {

class SensorLink;

class LinkTurn : public QObject {
public:
    LinkTurn(const SensorLink &link, QObject *parent);

    // Runs the action now when the link is free, otherwise when it has become free.
    void run(std::function<void()> action);
    bool pending() const { return static_cast<bool>(m_pending); }

private:
    void retry();

    const SensorLink &m_link;
    QTimer m_timer;
    std::function<void()> m_pending;
};

} // namespace orsa
