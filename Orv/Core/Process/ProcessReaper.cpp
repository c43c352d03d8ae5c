// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Process/ProcessReaper.h"

#include <QList>

#include <algorithm>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace Orv {

namespace {

// Processes left running when their reaper went away (Orv is quitting).
// Deleting them would kill their children; the list keeps them reachable
// for as long as Orv runs, and is never freed.
QList<QProcess*>& abandonedProcesses() {
    static auto* processes = new QList<QProcess*>;
    return *processes;
}

void dropOutput(QProcess* process) {
    // Reading empties QProcess's buffer; the bytes are of no use to anyone.
    process->readAllStandardOutput();
    process->readAllStandardError();
}

// Sends `signal` to the group `pid` leads, or to `pid` alone when it leads
// none, while `pid` is above 1 and still the process that started when
// `status` says, of this user.
void signalOwnChild(qint64 pid, const ProcessStatus& status, int signal) {
    if (!ProcessStatus::isSameOwnProcess(pid, status.startTime, ::getuid(),
                                         [](qint64 now) { return ProcessStatus::read(now); }))
        return;
    const auto target = static_cast<pid_t>(pid);
    ::kill(::getpgid(target) == target ? -target : target, signal);
}

// Sends `signal` to what is left of the group `pid` led once `pid` itself has
// gone: helpers that ignored the request to end. A group's id is never given
// to a new process while a member lives, so with no process of that id the
// group, if any, is still the one it led.
void signalGroupLeftBehind(qint64 pid, int signal) {
    if (pid > 1 && !ProcessStatus::read(pid))
        ::kill(-static_cast<pid_t>(pid), signal);
}

} // namespace

ProcessReaper::ProcessReaper(Clock& clock, QObject* parent)
    : QObject(parent)
    , m_clock(clock) {}

ProcessReaper::ProcessReaper(QObject* parent)
    : ProcessReaper(Clock::system(), parent) {}

ProcessReaper::~ProcessReaper() {
    for (const Ending& ending : m_ending) {
        m_clock.cancel(ending.timer);
        QProcess* process = ending.process;
        if (!process && ending.ledGroup) {
            // The tool is gone; what is left of its group was asked to end too.
            signalGroupLeftBehind(ending.pid, SIGKILL);
            continue;
        }
        if (!process || !m_processes.contains(process))
            continue;
        // Quitting waits for the rest of the grace, never longer.
        process->disconnect(this);
        const qint64 left =
            std::clamp<qint64>(m_clock.now().msecsTo(ending.killAt), 0, terminationGrace.count());
        if (process->state() != QProcess::NotRunning && !process->waitForFinished(int(left))) {
            signalOwnChild(ending.pid, ending.status, SIGKILL);
            process->waitForFinished(int(terminationGrace.count()));
        }
        if (ending.ledGroup && process->state() == QProcess::NotRunning)
            signalGroupLeftBehind(ending.pid, SIGKILL);
        if (process->state() == QProcess::NotRunning) {
            m_processes.remove(process);
            delete process;
        }
    }
    for (auto it = m_processes.cbegin(); it != m_processes.cend(); ++it) {
        QProcess* process = it.key();
        process->disconnect(this);
        process->setParent(nullptr);
        abandonedProcesses().append(process);
    }
}

void ProcessReaper::terminate(QProcess& process) {
    const qint64 pid = process.processId();
    if (process.state() != QProcess::Running || pid <= 1)
        return;
    // Running, so not yet collected: the pid is still this child's.
    const std::optional<ProcessStatus> status = ProcessStatus::read(pid);
    if (!status)
        return;
    const bool ledGroup = ::getpgid(static_cast<pid_t>(pid)) == static_cast<pid_t>(pid);
    signalOwnChild(pid, *status, SIGTERM);
    const bool counting = std::any_of(m_ending.cbegin(), m_ending.cend(),
                                      [&](const Ending& e) { return e.process == &process; });
    if (counting)
        return;
    Ending ending{
        &process, pid, *status, ledGroup, m_clock.now().addMSecs(terminationGrace.count()), 0};
    const QPointer<ProcessReaper> self(this);
    ending.timer = m_clock.callAfter(terminationGrace, [self, pid] {
        if (self)
            self->killIfStillRunning(pid);
    });
    m_ending.push_back(std::move(ending));
}

void ProcessReaper::killIfStillRunning(qint64 pid) {
    const auto found = std::find_if(m_ending.begin(), m_ending.end(),
                                    [pid](const Ending& e) { return e.pid == pid; });
    if (found == m_ending.end())
        return;
    const Ending ending = *found;
    m_ending.erase(found);
    if (ending.process && ending.process->state() != QProcess::NotRunning)
        signalOwnChild(ending.pid, ending.status, SIGKILL);
    else if (ending.ledGroup)
        // The tool ended, but a helper of its group that ignored SIGTERM
        // would outlive it.
        signalGroupLeftBehind(ending.pid, SIGKILL);
}

void ProcessReaper::hold(QProcess& process, const QString& key) {
    if (key.isEmpty())
        return;
    QProcess* held = &process;
    m_held.insert(held, key);
    connect(held, &QProcess::finished, this, [this, held] { release(held, false); });
    connect(held, &QProcess::errorOccurred, this, [this, held] {
        if (held->state() == QProcess::NotRunning)
            release(held, false);
    });
    connect(held, &QObject::destroyed, this, [this, held] { release(held, true); });
}

void ProcessReaper::release(QProcess* process, bool destroyed) {
    const auto it = m_held.constFind(process);
    if (it == m_held.cend())
        return;
    const QString key = it.value();
    m_held.erase(it);
    if (!destroyed)
        process->disconnect(this);
    Q_EMIT ended(key);
}

void ProcessReaper::adopt(std::unique_ptr<QProcess> owned, const QString& key) {
    if (!owned)
        return;
    QProcess* process = owned.release();
    process->setParent(nullptr);
    // Held until now: from here it counts as adopted, under `key`.
    const std::optional<QString> heldKey =
        m_held.contains(process) ? std::optional(m_held.take(process)) : std::nullopt;
    if (heldKey)
        process->disconnect(this);
    if (process->state() == QProcess::NotRunning) {
        // It may be inside one of its own signals: delete it on a later turn.
        process->deleteLater();
        if (heldKey)
            Q_EMIT ended(*heldKey);
        return;
    }
    if (heldKey && *heldKey != key)
        Q_EMIT ended(*heldKey);
    m_processes.insert(process, key);
    process->closeWriteChannel();
    connect(process, &QProcess::readyReadStandardOutput, this, [process] { dropOutput(process); });
    connect(process, &QProcess::readyReadStandardError, this, [process] { dropOutput(process); });
    connect(process, &QProcess::finished, this, [this, process] { finish(process); });
    // A failure after the start (a crash is reported with `finished` too).
    connect(process, &QProcess::errorOccurred, this, [this, process] {
        if (process->state() == QProcess::NotRunning)
            finish(process);
    });
    dropOutput(process);
}

bool ProcessReaper::isAlive(const QString& key) const {
    if (key.isEmpty())
        return false;
    return isHeld(key) ||
           std::find(m_processes.cbegin(), m_processes.cend(), key) != m_processes.cend();
}

bool ProcessReaper::isHeld(const QString& key) const {
    return !key.isEmpty() && std::find(m_held.cbegin(), m_held.cend(), key) != m_held.cend();
}

void ProcessReaper::finish(QProcess* process) {
    const auto it = m_processes.constFind(process);
    if (it == m_processes.cend())
        return;
    const QString key = it.value();
    m_processes.erase(it);
    process->disconnect(this);
    // QProcess has collected the child's exit status, so nothing is left
    // behind; it is deleted outside its own signal.
    process->deleteLater();
    Q_EMIT reaped(key);
    Q_EMIT ended(key);
}

} // namespace Orv
