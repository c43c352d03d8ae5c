// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/XdgApplicationLauncher.h"

#include "Core/Process/ChildEnvironment.h"
#include "Platform/DesktopEntryParser.h"
#include "Platform/DesktopLaunchCommand.h"

#include <QCoreApplication>
#include <QCoro/QCoroProcess>
#include <QProcess>

#include <chrono>

namespace Orv {

namespace {

// `gio launch` returns once the program started; `gio open` once the
// handler did. A hung opener is not waited on for longer.
constexpr std::chrono::seconds openerTimeout{10};

} // namespace

QString XdgApplicationLauncher::startupID(qint64 pid, quint64 sequence, quint32 timestamp) {
    return u"orv-" + QString::number(pid) + u'-' + QString::number(sequence) + u"_TIME" +
           QString::number(timestamp);
}

QCoro::Task<std::optional<QString>> XdgApplicationLauncher::openApplication(QString desktopFilePath,
                                                                            quint32 timestamp) {
    const std::optional<DesktopEntry> entry =
        DesktopEntryParser::readFile(desktopFilePath, DesktopLocale::fromEnvironment());
    if (!entry)
        co_return QStringLiteral("the desktop entry cannot be read");
    const std::optional<DesktopLaunchCommand> command =
        desktopLaunchCommand(*entry, desktopFilePath);
    if (!command)
        co_return QStringLiteral("the desktop entry has no Exec line that can be read");

    QProcessEnvironment environment = childProcessEnvironment();
    // Time 0 would tell the window manager never to focus the new window:
    // without a known time the window manager decides alone.
    if (timestamp != 0) {
        static quint64 sequence = 0;
        environment.insert(QStringLiteral("DESKTOP_STARTUP_ID"),
                           startupID(QCoreApplication::applicationPid(), ++sequence, timestamp));
    }
    QProcess process;
    process.setProgram(command->program);
    process.setArguments(command->arguments);
    process.setWorkingDirectory(command->workingDirectory);
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    if (!process.startDetached())
        co_return process.errorString();
    co_return std::nullopt;
}

QCoro::Task<bool> XdgApplicationLauncher::openFile(QString path) {
    QProcess process;
    process.setProgram(QStringLiteral("gio"));
    const bool isDesktopEntry = path.endsWith(u".desktop");
    process.setArguments(
        {isDesktopEntry ? QStringLiteral("launch") : QStringLiteral("open"), path});
    process.setProcessEnvironment(childProcessEnvironment());
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    auto awaitable = qCoro(process);
    if (!co_await awaitable.start())
        co_return false;
    if (!co_await awaitable.waitForFinished(openerTimeout)) {
        process.kill();
        co_await awaitable.waitForFinished();
        co_return false;
    }
    co_return process.exitStatus() == QProcess::NormalExit&& process.exitCode() == 0;
}

} // namespace Orv
