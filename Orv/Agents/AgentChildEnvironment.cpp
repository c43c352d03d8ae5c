// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/AgentChildEnvironment.h"

#include "Agents/AgentToolLocation.h"
#include "Core/Process/ChildEnvironment.h"

#include <QSet>
#include <QStringList>

namespace Orv {

using namespace Qt::StringLiterals;

// Builds the environment for agent tools: the shared child environment with its PATH replaced. The
// new PATH puts fixed install folders first and Orv's own PATH after them, each folder kept once,
// at its first place. An inherited "/usr/bin:/opt/x/bin" thus adds only "/opt/x/bin", at the end.
QString childProcessPATH() {
    QStringList entries{
        u"/opt/homebrew/bin"_s,
        u"/opt/homebrew/sbin"_s,
        u"/usr/local/bin"_s,
        u"/usr/local/sbin"_s,
        expandTilde(u"~/bin"_s),
        expandTilde(u"~/.local/bin"_s),
        expandTilde(u"~/.bun/bin"_s),
        expandTilde(u"~/.cargo/bin"_s),
        u"/usr/bin"_s,
        u"/bin"_s,
        u"/usr/sbin"_s,
        u"/sbin"_s,
    };
    if (qEnvironmentVariableIsSet("PATH"))
        entries.append(qEnvironmentVariable("PATH"));

    QStringList folders;
    QSet<QString> seen;
    for (const QString& entry : std::as_const(entries)) {
        // The inherited PATH is one entry holding many folders, hence the split. Empty parts are
        // dropped, since in a PATH they mean the current folder.
        for (const QString& folder : entry.split(u':', Qt::SkipEmptyParts)) {
            if (!seen.contains(folder)) {
                seen.insert(folder);
                folders.append(folder);
            }
        }
    }
    return folders.join(u':');
}

QProcessEnvironment agentProcessEnvironment() {
    QProcessEnvironment environment = childProcessEnvironment();
    environment.insert(u"PATH"_s, childProcessPATH());
    return environment;
}

} // namespace Orv
