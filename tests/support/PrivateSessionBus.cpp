// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrivateSessionBus.h"

#include <QDir>
#include <QFile>

namespace Orv::Testing {

namespace {

// A session bus with only the service folders a test names (%2): a call to a
// name nobody owns fails at once, and nothing installed on the machine is ever
// started on demand.
const char busConfig[] =
    R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=%1</listen>
  <auth>EXTERNAL</auth>
%2  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

} // namespace

// Each failed step returns early and leaves `m_address` empty, which is all `isValid` looks at.
PrivateSessionBus::PrivateSessionBus(const QStringList& serviceFolders) {
    const QString configPath = m_configFolder.filePath(QStringLiteral("bus.conf"));
    QString serviceDirs;
    for (const QString& folder : serviceFolders)
        serviceDirs +=
            QStringLiteral("  <servicedir>%1</servicedir>\n").arg(folder.toHtmlEscaped());
    // Both values go in with one `arg` call, so a "%" sequence inside a path is not taken for a
    // placeholder. They are escaped because they land in XML text.
    const QByteArray configText =
        QString::fromUtf8(busConfig).arg(QDir::tempPath().toHtmlEscaped(), serviceDirs).toUtf8();
    QFile config(configPath);
    if (!m_configFolder.isValid() || !config.open(QIODevice::WriteOnly) ||
        config.write(configText) != configText.size())
        return;
    // Closing flushes the buffered text to disk before the daemon reads it.
    config.close();
    m_daemon.setProgram(QStringLiteral("dbus-daemon"));
    // Without forking the daemon stays this process's child, so `terminate` reaches it; descriptor
    // 1 is the standard output read below.
    m_daemon.setArguments({QStringLiteral("--config-file=") + configPath,
                           QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_daemon.start();
    if (!m_daemon.waitForStarted(30000))
        return;
    // A read may bring only part of the line, so this waits for a whole one. It gives up when the
    // daemon exits or stays silent for 30 seconds.
    while (!m_daemon.canReadLine() && m_daemon.waitForReadyRead(30000)) {
    }
    m_address = QString::fromUtf8(m_daemon.readLine().trimmed());
}

PrivateSessionBus::~PrivateSessionBus() {
    // Connections close while the daemon still runs.
    for (const QString& name : std::as_const(m_connectionNames))
        QDBusConnection::disconnectFromBus(name);
    m_daemon.terminate();
    m_daemon.waitForFinished(30000);
}

QDBusConnection PrivateSessionBus::connect() {
    // The list only grows, so the first call gives "orv-test-bus-0" and the second
    // "orv-test-bus-1".
    const QString name = QStringLiteral("orv-test-bus-%1").arg(m_connectionNames.size());
    m_connectionNames.append(name);
    return QDBusConnection::connectToBus(m_address, name);
}

} // namespace Orv::Testing
