// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Files/RevealFileCommand.h"

#include "Platform/ApplicationLauncher.h"
#include "Platform/FileManager.h"
#include "Platform/UserEventTime.h"
#include "Utilities/Files/FileCommandArgument.h"

#include <QFileInfo>

namespace Orv {

namespace {

// Detached from the command, so Return hides the panel at once; the services
// outlive the registries and so this task.
QCoro::Task<> reveal(FileManager& fileManager, ApplicationLauncher& launcher, QString path,
                     quint32 timestamp) {
    QCoro::Task<bool> showing = fileManager.showItems({path}, timestamp);
    // `path` was taken by value, so it lives in this coroutine's frame and is still valid for the
    // fallback after `perform` has returned.
    if (co_await showing)
        co_return;
    // The parent is worked out from the text alone: "/tmp/a/notes.txt" gives "/tmp/a", even if the
    // file is gone by now.
    QCoro::Task<bool> opening = launcher.openFile(QFileInfo(path).path());
    co_await opening;
}

} // namespace

RevealFileCommand::RevealFileCommand(FileManager& fileManager, ApplicationLauncher& launcher,
                                     const UserEventTime& eventTime)
    : Command("orv.files.reveal")
    , m_fileManager(fileManager)
    , m_launcher(launcher)
    , m_eventTime(eventTime) {}

QCoro::Task<> RevealFileCommand::perform(std::optional<AnyCommandArgument> argument) {
    const std::optional<QString> path = fileCommandPath(argument);
    if (!path)
        co_return;
    // The event time is read here, before anything waits, so the request carries the key press
    // that ran the command and not a later one.
    [[maybe_unused]] const QCoro::Task<> revealing =
        reveal(m_fileManager, m_launcher, *path, m_eventTime.lastUserEventTime());
}

} // namespace Orv
