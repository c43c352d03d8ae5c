// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <csignal>

namespace Orv::Bench {

/// A program started in an empty home that keeps its files out of the user's
/// folders, off the machine's buses (as the x11 tests run `orv`), with Orv's
/// settings file holding `settingsJson`. Standard output is dropped; standard
/// error is left for the caller to read. Ended with SIGTERM when destroyed, as
/// the session ends a program, killed when it does not end within 30 s.
class ScratchHomeProcess {
public:
    ScratchHomeProcess(const QString& program, const QStringList& arguments,
                       const QByteArray& settingsJson) {
        QDir().mkpath(m_home.filePath(QStringLiteral(".local/share/orv")));
        QFile settings(m_home.filePath(QStringLiteral(".local/share/orv/settings.json")));
        if (settings.open(QIODevice::WriteOnly))
            settings.write(settingsJson);
        settings.close();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), m_home.path());
        for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
        environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("disabled:"));
        m_process.setProcessEnvironment(environment);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start(program, arguments);
    }
    ~ScratchHomeProcess() {
        if (m_process.state() == QProcess::NotRunning)
            return;
        ::kill(pid_t(m_process.processId()), SIGTERM);
        if (!m_process.waitForFinished(30000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    ScratchHomeProcess(const ScratchHomeProcess&) = delete;
    ScratchHomeProcess& operator=(const ScratchHomeProcess&) = delete;

    QProcess& process() { return m_process; }
    const QProcess& process() const { return m_process; }

private:
    QTemporaryDir m_home;
    QProcess m_process;
};

} // namespace Orv::Bench
