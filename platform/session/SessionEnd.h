// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

class QSessionManager;
class QSocketNotifier;

namespace okonh::platform {

// Turns the ways a desktop session ends a program into one request taken on the event loop:
// SIGTERM, SIGHUP and SIGINT, and the session manager's request to save before the session
// ends. A signal handler may do almost nothing, so it only writes a byte to a socket that the
// event loop watches. One instance per program.
class SessionEnd : public QObject {
    Q_OBJECT
public:
    explicit SessionEnd(QObject* parent = nullptr);
    // Gives the signals their default action back.
    ~SessionEnd() override;

    // The signal that asked the program to end; 0 when none has.
    int Signal() const { return m_signal; }

    // Once the program has cleaned up: ends it by the signal that asked, with the signal's
    // default action, so that whoever sent it sees the program ended by it. Returns when no
    // signal asked.
    void EndBySignal() const;

signals:
    // Emitted once. The session manager waits until the handler returns, so whatever must be
    // saved is saved there, not later.
    void Requested();

private:
    void SignalArrived();
    void CommitData(QSessionManager& manager);
    void Request();

    QSocketNotifier* m_notifier = nullptr;
    int m_signal = 0;
    bool m_requested = false;
};

} // namespace okonh::platform
