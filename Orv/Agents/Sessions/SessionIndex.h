// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/Sessions/SessionIndexEntry.h"
#include "Core/Storage/JsonValueStore.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>

namespace Orv {

/// Orv's own record of which agent each `claude` conversation was held with:
/// the tool keeps the transcripts but knows nothing of Orv's agents.
///
/// Kept in "~/.claude/orv-session-index.json", beside the tool's own files:
/// one object from session key to entry, pretty-printed with sorted keys, each
/// entry with the members "agentID", "claudeAgentName", "displayName" and
/// "startedAt", the last an internet date-time in UTC with whole seconds and
/// "Z". The file is read once, at creation: a missing file, or one that does
/// not decode in full (an entry lacking a member, a member of another type, a
/// date with a fraction or without a zone), leaves the index empty, and a file
/// that exists is then moved aside to "orv-session-index.json.unreadable"
/// before the first save replaces it, so no earlier conversation is lost for
/// good. Members of other names are ignored and not written back.
///
/// An entry is written as a conversation opens, before its first prompt, so
/// conversations that never happened leave entries without a transcript. The
/// first change of a run drops the entries read from the file (all from
/// earlier runs, older than every conversation of this one) whose session
/// has no transcript in any of the tool's project folders; entries of this
/// run stay, and keys that are no session id are kept as they are.
///
/// The "~/.claude" folder belongs to the tool and is never created: without
/// it, saves write nothing and the index stays right in memory.
///
/// Main thread only; the file is written on the store writer thread.
class SessionIndex final : public JsonValueStore<QMap<QString, SessionIndexEntry>> {
    Q_OBJECT

public:
    /// One recorded conversation.
    using Entry = SessionIndexEntry;
    /// Session key → entry. Keys are normally `sessionKey` texts, but a
    /// hand-edited file may hold any text; such keys are kept and saved.
    using Entries = QMap<QString, Entry>;

    /// An entry whose key reads as a session id, with that id.
    struct Session {
        /// The session id the key names, in either case.
        QUuid id;
        /// Its entry.
        Entry entry;

        friend bool operator==(const Session&, const Session&) = default;
    };

    /// Reads `defaultFilePath()`, with the home folder as it is now.
    explicit SessionIndex(QObject* parent = nullptr);

    /// "orv-session-index.json" in the `claude` tool's folder "~/.claude".
    static QString defaultFilePath();

    /// The key a conversation's entry is stored under: its `claudeSessionUUID`
    /// in the 8-4-4-4-12 form, lower case, the stem of its transcript's name.
    static QString sessionKey(const QUuid& sessionID);

    /// Every entry, by key.
    const Entries& entries() const { return value(); }

    /// Sets the entry under `key`, replacing any entry there. Does not save.
    void setEntry(const QString& key, const Entry& entry);

    /// Removes the entry under `key`, if any. Does not save.
    void removeEntry(const QString& key);

    /// Every entry whose `agentID` is exactly `agentID` (case included) and
    /// whose key reads as a session id, in either case. Unordered: callers
    /// sort as they need.
    QList<Session> sessions(const QString& agentID) const;

    /// Every entry whose key reads as a session id, in either case.
    QList<Session> allSessions() const;

private:
    /// The entries after the first change of this run has dropped those of
    /// earlier runs without a transcript.
    Entries entriesToChange();

    /// Whether the entries read from the file are still to be checked.
    bool m_earlierRunsUnchecked = true;

protected:
    /// Only while the tool's folder exists: without it there is nothing to
    /// write into, which is no fault to report or retry.
    bool maySave() const override;
};

} // namespace Orv
