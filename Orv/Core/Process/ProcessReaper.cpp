// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Process/ProcessReaper.h"

#include <QList>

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

void ProcessReaper::adopt(std::unique_ptr<QProcess> owned, const QString& key) {
    if (!owned)
        return;
    QProcess* process = owned.release();
    process->setParent(nullptr);
    if (process->state() == QProcess::NotRunning) {
        // It may be inside one of its own signals: delete it on a later turn.
        process->deleteLater();
        return;
    }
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
    for (auto it = m_processes.cbegin(); it != m_processes.cend(); ++it) {
        if (it.value() == key)
            return true;
    }
    return false;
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
}

} // namespace Orv
