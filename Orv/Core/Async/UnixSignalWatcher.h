// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <initializer_list>

class QSocketNotifier;

namespace Orv {

/// Turns Unix signals into a Qt signal on the main thread.
///
/// The handler only writes the signal number to a pipe; the main loop reads it
/// and emits `received`. A signal that arrives before the event loop runs waits
/// in the pipe. One instance per process; main thread only.
class UnixSignalWatcher final : public QObject {
    Q_OBJECT
public:
    /// Installs handlers for `signals` (for example SIGTERM and SIGINT).
    explicit UnixSignalWatcher(std::initializer_list<int> signals, QObject* parent = nullptr);
    ~UnixSignalWatcher() override;

Q_SIGNALS:
    /// Emitted on the main thread once per delivered signal.
    void received(int signalNumber);

private:
    void drain();

    QSocketNotifier* m_notifier = nullptr;
};

} // namespace Orv
