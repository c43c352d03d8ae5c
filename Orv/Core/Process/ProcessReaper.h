// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Async/Clock.h"
#include "Core/Process/ProcessStatus.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>

#include <chrono>
#include <memory>
#include <vector>

namespace Orv {

/// Looks after child processes whose owner has gone, so they can finish by
/// themselves. Destroying a running `QProcess` would kill its child, yet a
/// tool whose runner was dropped must be left to complete its work (and
/// write its transcript). The reaper takes such a process and:
/// - closes its input, so the tool sees the end of it and ends;
/// - keeps reading and dropping its output, so the tool never blocks on a
///   full pipe;
/// - deletes it once it has finished, so no zombie is left;
/// - says whether the tool of a given key (a session id) is still alive.
///
/// It is also the one record of the tools that still work for their owners:
/// an owner `hold`s its running tool under the same key, so every owner of a
/// runner (the launcher's tabs, the chat viewer) sees whether a conversation
/// has a live tool anywhere, held or dropped, and when it ends.
///
/// A process whose work is to end is asked to with `terminate`, and killed
/// when it ignores that. Destroying the reaper (as Orv quits) kills nothing
/// else: processes still running are abandoned, never deleted, and kept
/// reachable so that leak checkers do not count them. Main thread.
class ProcessReaper : public QObject {
    Q_OBJECT
public:
    /// How long a process asked to end by `terminate` has before it is killed.
    static constexpr std::chrono::milliseconds terminationGrace{3000};

    /// Waits out `terminationGrace` on `clock`.
    explicit ProcessReaper(Clock& clock, QObject* parent = nullptr);
    /// Waits on the system clock.
    explicit ProcessReaper(QObject* parent = nullptr);
    /// Abandons the processes still running, without a signal, except those
    /// asked to end: an adopted one waits for the rest of its grace (a few
    /// seconds at most, so quitting stays quick) and is then killed.
    ~ProcessReaper() override;

    /// Asks `process`, a child still running, to end: SIGTERM now to the
    /// process group it leads (the tools that runners start get one of their
    /// own, so the helpers they start go too; else to it alone), and SIGKILL to the same
    /// when it still runs `terminationGrace` later, whoever holds it by then;
    /// a group whose leader has ended by then gets SIGKILL too, so a helper
    /// that ignored SIGTERM does not outlive the tool.
    /// A pid is signalled only while it is above 1 and still the same
    /// process of this user: its start time and uid are read again just
    /// before each signal.
    void terminate(QProcess& process);

    /// Takes `process` over. A process that no longer runs is deleted on a
    /// later turn; one that runs is kept until it finishes. `key` names what
    /// it worked for (a runner's tool: its conversation's session key), for
    /// `isAlive`.
    void adopt(std::unique_ptr<QProcess> process, const QString& key = {});

    /// Counts `process`, which its owner keeps, as alive under `key` until it
    /// finishes, fails, is destroyed or is adopted (then it counts under the
    /// key it is adopted with). An empty key is not recorded.
    void hold(QProcess& process, const QString& key);

    /// Whether a process held or adopted under `key` is still running. An
    /// empty key is never alive.
    bool isAlive(const QString& key) const;

    /// Whether a process its owner still keeps (not one adopted) is held
    /// under `key`.
    bool isHeld(const QString& key) const;

    /// How many adopted processes are still running.
    int count() const { return static_cast<int>(m_processes.size()); }

Q_SIGNALS:
    /// An adopted process has finished and is being deleted; `key` is the one
    /// it was adopted under.
    void reaped(const QString& key);

    /// A process held or adopted under `key` stopped counting as alive
    /// (another of the same key may still be).
    void ended(const QString& key);

private:
    // A process asked to end, until it is killed or gone.
    struct Ending {
        QPointer<QProcess> process;
        qint64 pid = 0;
        ProcessStatus status;
        bool ledGroup = false; ///< Whether it led a process group when asked to end.
        QDateTime killAt;
        Clock::TimerId timer = 0;
    };

    void finish(QProcess* process);
    void release(QProcess* process, bool destroyed);
    void killIfStillRunning(qint64 pid);

    Clock& m_clock;
    QHash<QProcess*, QString> m_processes;
    QHash<QProcess*, QString> m_held;
    std::vector<Ending> m_ending;
};

} // namespace Orv
