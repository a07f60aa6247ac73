// SPDX-FileCopyrightText: 2026 okonh developers
// SPDX-License-Identifier: MIT
#include "session/SessionEnd.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace okonh::platform {
namespace {

constexpr std::array kSignals{SIGTERM, SIGHUP, SIGINT};

// [0] is read on the event loop, [1] written by the handler.
int g_socket[2] = {-1, -1};

extern "C" void OnSignal(int signal) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    // Non-blocking: a full socket already holds a request, and the handler must never wait.
    [[maybe_unused]] const ssize_t written = ::write(g_socket[1], &byte, 1);
    errno = saved;
}

} // namespace

SessionEnd::SessionEnd(QObject* parent) : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, g_socket) != 0) {
        g_socket[0] = g_socket[1] = -1;
    } else {
        m_notifier = new QSocketNotifier(g_socket[0], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &SessionEnd::SignalArrived);
        struct sigaction action {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        // A second signal of a kind ends the program at once, should the first one's saving
        // ever hang.
        action.sa_flags = SA_RESTART | SA_RESETHAND;
        for (const int signal : kSignals)
            ::sigaction(signal, &action, nullptr);
    }
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::commitDataRequest, this, &SessionEnd::CommitData,
                Qt::DirectConnection);
}

SessionEnd::~SessionEnd() {
    if (g_socket[0] < 0)
        return;
    for (const int signal : kSignals)
        ::signal(signal, SIG_DFL);
    ::close(g_socket[0]);
    ::close(g_socket[1]);
    g_socket[0] = g_socket[1] = -1;
}

void SessionEnd::EndBySignal() const {
    if (m_signal == 0)
        return;
    ::signal(m_signal, SIG_DFL);
    ::raise(m_signal);
}

void SessionEnd::SignalArrived() {
    unsigned char byte = 0;
    while (::read(g_socket[0], &byte, 1) == 1) {
        if (m_signal == 0)
            m_signal = byte;
    }
    Request();
}

void SessionEnd::CommitData(QSessionManager&) {
    Request();
}

void SessionEnd::Request() {
    if (m_requested)
        return;
    m_requested = true;
    emit Requested();
}

} // namespace okonh::platform
