// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/Sessions/JSONLSessionReader.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QUuid>

#include <optional>

namespace Orv {

/// The summaries of stored transcripts, kept per file with the file's size,
/// modification time and inode as read, so a history list typed into does
/// not read every transcript again on every key. A file that changed in any
/// of them is read again; one that is gone gives nothing and is forgotten.
/// Answers what `JSONLSessionReader::loadSessionSummaries` answers for files
/// that change as the tool changes them (appended, or replaced whole); only
/// a rewrite in place to the same size within one tick of the file system's
/// clock would go unseen.
///
/// Holds at most about twice the files of the latest request (and never
/// fewer than `minimumCapacity` before it forgets any). Any thread; calls
/// may overlap, the files are read outside the lock.
class SessionSummaryCache {
public:
    /// Files kept whatever the size of the latest request.
    static constexpr qsizetype minimumCapacity = 256;

    /// The summary of each of `ids` whose transcript in the project folder
    /// of `cwd` gives one, in order.
    QList<JSONLSessionReader::SessionSummary> summaries(const QList<QUuid>& ids,
                                                        const WorkspaceCWD& cwd);

    /// How many files are kept now.
    qsizetype size() const;

private:
    struct FileStamp {
        qint64 size = 0;
        qint64 modifiedNs = 0;
        quint64 inode = 0;
        quint64 device = 0;

        friend bool operator==(const FileStamp&, const FileStamp&) = default;
    };
    struct Entry {
        FileStamp stamp;
        std::optional<JSONLSessionReader::SessionSummary> summary;
    };

    static std::optional<FileStamp> stampOf(const QString& path);

    mutable QMutex m_mutex;
    QHash<QString, Entry> m_entries;
};

} // namespace Orv
