// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/XdgApplicationLauncher.h"

#include "Core/Process/ChildEnvironment.h"
#include "Platform/Freedesktop/ApplicationFolders.h"
#include "Platform/Freedesktop/DesktopEntryParser.h"
#include "Platform/Freedesktop/DesktopLaunchCommand.h"
#include "Platform/linux/StartupId.h"

#include <QCoro/QCoroProcess>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <chrono>

namespace Orv {

namespace {

// `gio launch` returns once the program started; `gio open` once the
// handler did. A hung opener is not waited on for longer.
constexpr std::chrono::seconds openerTimeout{10};

// Whether `path` is a desktop entry installed in an application folder, at
// any depth. Only those are started: any other ".desktop" file (one just
// downloaded, say) would run whatever its Exec line says. The folders are
// compared resolved, the file's own name as it is: an installed entry may be
// a link to where its package keeps it.
bool isInstalledDesktopEntry(const QString& path) {
    if (!path.endsWith(u".desktop"))
        return false;
    const QFileInfo file(path);
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        return false;
    const ApplicationFolders folders = ApplicationFolders::fromEnvironment();
    for (const QString& applications : folders.xdg + folders.exported) {
        const QString root = QFileInfo(applications).canonicalFilePath();
        if (!root.isEmpty() && (folder == root || folder.startsWith(root + u'/')))
            return true;
    }
    return false;
}

// Runs `gio` with `arguments` and answers whether it ended well within
// `openerTimeout`; one that does not is killed.
QCoro::Task<bool> runGio(QStringList arguments, QProcessEnvironment environment) {
    QProcess process;
    process.setProgram(QStringLiteral("gio"));
    process.setArguments(arguments);
    process.setProcessEnvironment(environment);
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

} // namespace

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
    // Without a known time there is no id: the window manager decides alone.
    if (const QString id = nextStartupId(timestamp); !id.isEmpty())
        environment.insert(QStringLiteral("DESKTOP_STARTUP_ID"), id);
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
    const QString verb =
        isInstalledDesktopEntry(path) ? QStringLiteral("launch") : QStringLiteral("open");
    auto opened = runGio({verb, path}, childProcessEnvironment());
    co_return co_await std::move(opened);
}

QCoro::Task<bool> XdgApplicationLauncher::openUrl(QUrl url, quint32 timestamp) {
    // Without a scheme it is no address, and its text could read as an option.
    if (!url.isValid() || url.isRelative())
        co_return false;
    QProcessEnvironment environment = childProcessEnvironment();
    // The handler the opener starts finishes the startup with this id, so
    // the window manager may focus its window.
    if (const QString id = nextStartupId(timestamp); !id.isEmpty())
        environment.insert(QStringLiteral("DESKTOP_STARTUP_ID"), id);
    auto opened = runGio({QStringLiteral("open"), url.toString(QUrl::FullyEncoded)}, environment);
    co_return co_await std::move(opened);
}

} // namespace Orv
