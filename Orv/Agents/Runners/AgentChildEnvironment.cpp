// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Runners/AgentChildEnvironment.h"

#include "Agents/Setup/AgentToolLocation.h"
#include "Core/Process/ChildEnvironment.h"

#include <QStringList>

namespace Orv {

using namespace Qt::StringLiterals;

// Builds a search path from the agent tool folders and this process's own `PATH`, then puts it
// into the environment for agent tools.
QString childProcessPATH() {
    QStringList entries;
    for (const QString& folder : agentSearchFolders())
        entries.append(expandTilde(folder));
    // Added last, so the tool folders win when both hold a program of the same name.
    if (qEnvironmentVariableIsSet("PATH"))
        entries.append(qEnvironmentVariable("PATH"));
    return distinctFolders(entries).join(u':');
}

QProcessEnvironment agentProcessEnvironment() {
    QProcessEnvironment environment = childProcessEnvironment();
    environment.insert(u"PATH"_s, childProcessPATH());
    return environment;
}

} // namespace Orv
