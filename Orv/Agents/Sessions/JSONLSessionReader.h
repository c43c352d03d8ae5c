// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/AgentEvent.h"
#include "Agents/WorkspaceCWD.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QHashFunctions>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace Orv {

/// Reads the transcripts the `claude` tool keeps of its conversations:
/// "~/.claude/projects", then one folder per working folder, then one
/// ".jsonl" file per session, one JSON object per line. Lists the sessions
/// of a working folder, summarises them for history lists, turns one back
/// into agent events, and deletes one on request; never writes one.
///
/// Stateless: every operation reads the files afresh, reports nothing and
/// logs nothing (a missing or unreadable file gives nothing, a malformed line
/// is skipped), and may run on any thread, in parallel.
class JSONLSessionReader {
public:
    /// One stored conversation, as a history list shows it.
    struct SessionSummary {
        /// The session id, the transcript's file name.
        QUuid id;
        /// The text of the first user line that has one, as written.
        QString firstPrompt;
        /// The first readable time stamp, in file order.
        QDateTime startedAt;
        /// The last readable time stamp, in file order.
        QDateTime lastEventAt;
        /// How many user lines have text.
        qint64 turnCount = 0;

        friend bool operator==(const SessionSummary&, const SessionSummary&) = default;
    };

    /// The name of the project folder of `cwd`: its path without a trailing
    /// "/", every "/" made "-" and nothing else changed. Every path below
    /// goes through it, so a change to the tool's naming is made here alone.
    static QString projectFolderName(const WorkspaceCWD& cwd);

    /// The transcript file of session `id` in the project folder of `cwd`;
    /// its name is the id in lower case and ".jsonl".
    static QString transcriptPath(const QUuid& id, const WorkspaceCWD& cwd);

    /// The ids of the ".jsonl" files in the project folder of `cwd`, in
    /// listing order; empty when the folder cannot be listed.
    static QList<QUuid> listSessionIDs(const WorkspaceCWD& cwd);

    /// The summary of each of `ids` whose transcript gives one, in order.
    static QList<SessionSummary> loadSessionSummaries(const QList<QUuid>& ids,
                                                      const WorkspaceCWD& cwd);

    /// The summary of session `id`; none when its transcript cannot be read,
    /// has no user text or no time stamp with a fraction of a second.
    static std::optional<SessionSummary> readSessionSummary(const QUuid& id,
                                                            const WorkspaceCWD& cwd);

    /// The events of session `id`, in file order, each stamped `at`; empty
    /// when the transcript cannot be read.
    static QList<AgentEvent> loadSessionEvents(const QUuid& id, const WorkspaceCWD& cwd,
                                               const QDateTime& at);

    /// Whether the transcript of session `id` was removed. The project folder
    /// stays, even when empty.
    static bool deleteSessionFile(const QUuid& id, const WorkspaceCWD& cwd);

    /// The lines of `bytes`, cut at line feeds (0x0A) only, empty ones
    /// skipped; a last line without a line feed counts. Views into `bytes`.
    static QList<QByteArrayView> splitJSONLLines(const QByteArray& bytes);

    /// The text of a message's "content" (undefined when there is none): a
    /// string as it is; of an array of objects, the "text" of each "text"
    /// block joined with " ", none when there is no such block; none for
    /// anything else.
    static std::optional<QString> messageText(const QJsonValue& content);

    /// The events of a whole transcript, in line order, each stamped `at`:
    /// every line but the "isMeta" ones decoded with the user's texts.
    static QList<AgentEvent> parseSessionEvents(const QByteArray& bytes, const QDateTime& at);
};

/// Hashes all five fields.
size_t qHash(const JSONLSessionReader::SessionSummary& summary, size_t seed = 0);

} // namespace Orv
