// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Process/ProcessReaper.h"

#include <QList>

#include <algorithm>
#include <optional>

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

} // namespace

ProcessReaper::ProcessReaper(QObject* parent)
    : QObject(parent) {}

ProcessReaper::~ProcessReaper() {
    for (auto it = m_processes.cbegin(); it != m_processes.cend(); ++it) {
        QProcess* process = it.key();
        process->disconnect(this);
        process->setParent(nullptr);
        abandonedProcesses().append(process);
    }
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
