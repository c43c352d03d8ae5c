// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Setup/ClaudeAgentInstaller.h"

#include "Agents/AgentsLogging.h"
#include "Agents/ClaudeFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace Orv {

using namespace Qt::StringLiterals;

namespace {

// Whether anything is at `path`, a link to nothing included: QSaveFile would
// write through a link to its target, wherever that is.
bool isOccupied(const QString& path) {
    // `exists()` follows links and is false for one whose target is missing; `isSymLink()` still
    // reports that one.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The failure's description; empty on success.
QString write(const QString& path, const QString& body) {
    // QSaveFile collects the data in a temporary file and puts it at `path` only on `commit()`, so
    // each early return leaves the path untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const QByteArray bytes = body.toUtf8();
    // After a short write `commit()` is not reached, and the unfinished data is discarded.
    if (file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return {};
}

} // namespace

// Each definition is handled on its own: an occupied path is skipped without a log line, and a
// failed write is logged before the loop moves on. Since existing files are kept, a changed `body`
// does not reach a folder that already holds that agent's file.
void ClaudeAgentInstaller::install(const QList<Bundled>& definitions) {
    const QString folder = ClaudeFolders::agents();
    // A folder that cannot be made shows as a failure to write each file.
    QDir().mkpath(folder);
    for (const Bundled& definition : definitions) {
        const QString target = folder + u'/' + definition.claudeAgentName + u".md"_s;
        if (isOccupied(target))
            continue;
        const QString error = write(target, definition.body);
        if (error.isEmpty()) {
            qCInfo(lcAgents).noquote()
                << u"orv: installed agent "_s + definition.claudeAgentName + u" → "_s + target;
        } else {
            qCWarning(lcAgents).noquote() << u"orv: failed to install agent "_s +
                                                 definition.claudeAgentName + u": "_s + error;
        }
    }
}

// The lines are joined with "\n" and no final line break. The text must open with "---" on a line
// of its own, or `AgentDiscoveryService` finds no front matter. Discovery takes the agent's name
// from the `name:` line, not from the file name, so that line and `claudeAgentName` have to agree.
const QList<ClaudeAgentInstaller::Bundled>& helperAgentDefinitions() {
    static const QList<ClaudeAgentInstaller::Bundled> definitions{
        {
            u"orv-claude"_s,
            QStringList{
                u"---"_s,
                u"name: orv-claude"_s,
                u"description: Generic Claude Code helper invoked from the Orv launcher"_s,
                u"model: haiku"_s,
                u"---"_s,
                QString(),
                u"You're a helpful assistant invoked from a small launcher panel."_s,
                u"- Be concise; prefer one short paragraph over lists."_s,
                u"- Use tools when they save time (read files, run quick bash commands, etc.)."_s,
                u"- Don't pad with preambles or markdown headers."_s,
            }
                .join(u'\n'),
        },
    };
    return definitions;
}

} // namespace Orv
