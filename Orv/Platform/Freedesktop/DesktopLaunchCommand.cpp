// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Freedesktop/DesktopLaunchCommand.h"

#include "Platform/Freedesktop/DesktopExecLine.h"

namespace Orv {

namespace {

// Appends `argument` with its field codes expanded; `%i` only counts as an
// argument of its own, since it stands for two.
void appendExpanded(QStringList& arguments, const QString& argument, const QString& name,
                    const QString& icon, const QString& desktopFilePath) {
    if (argument == u"%i") {
        if (!icon.isEmpty())
            arguments << QStringLiteral("--icon") << icon;
        return;
    }
    static const QString fileCodes = QStringLiteral("fFuU");
    if (argument.size() == 2 && argument[0] == u'%' && fileCodes.contains(argument[1]))
        return;
    QString expanded;
    for (qsizetype i = 0; i < argument.size(); ++i) {
        if (argument[i] != u'%' || i + 1 == argument.size()) {
            expanded.append(argument[i]);
            continue;
        }
        switch (argument[++i].unicode()) {
        case u'%':
            expanded.append(u'%');
            break;
        case u'c':
            expanded.append(name);
            break;
        case u'k':
            expanded.append(desktopFilePath);
            break;
        default:
            // Files and URLs are never passed, and the deprecated codes
            // expand to nothing.
            break;
        }
    }
    // An argument made only of codes that expand to nothing disappears; a
    // quoted empty argument stays.
    if (expanded.isEmpty() && !argument.isEmpty())
        return;
    arguments.append(expanded);
}

} // namespace

std::optional<QStringList> expandDesktopExecLine(QStringView exec, const QString& name,
                                                 const QString& icon,
                                                 const QString& desktopFilePath) {
    const std::optional<QStringList> split = splitDesktopExecLine(exec);
    if (!split)
        return std::nullopt;
    QStringList arguments;
    for (const QString& argument : *split)
        appendExpanded(arguments, argument, name, icon, desktopFilePath);
    if (arguments.isEmpty() || arguments.first().isEmpty())
        return std::nullopt;
    return arguments;
}

std::optional<DesktopLaunchCommand> desktopLaunchCommand(const DesktopEntry& entry,
                                                         const QString& desktopFilePath) {
    std::optional<QStringList> arguments =
        expandDesktopExecLine(entry.exec, entry.name, entry.icon, desktopFilePath);
    if (!arguments)
        return std::nullopt;
    DesktopLaunchCommand command;
    command.workingDirectory = entry.path;
    if (entry.terminal) {
        // Debian's alternative for the user's terminal; "-e" takes the
        // program and its arguments as separate words.
        command.program = QStringLiteral("x-terminal-emulator");
        command.arguments = QStringList{QStringLiteral("-e")} + *arguments;
    } else {
        command.program = arguments->takeFirst();
        command.arguments = *arguments;
    }
    return command;
}

} // namespace Orv
