// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/History/SessionSummaryCache.h"

#include <QFile>
#include <QMutexLocker>
#include <QSet>

#include <sys/stat.h>

namespace Orv {

// Answers a list of session ids with transcript summaries, reading a file only when its stat stamp
// differs from the one stored beside its summary. summaries() takes each id through path, stamp,
// lookup and, on a miss, read and insert, then trims the map once at the end. The mutex guards
// m_entries alone and is free during stat and file reads, so two overlapping calls may both read
// one file, and the later insert wins.
std::optional<SessionSummaryCache::FileStamp> SessionSummaryCache::stampOf(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    // Seconds and nanoseconds join into one count: 2 s and 5 ns become 2'000'000'005.
    return FileStamp{qint64(status.st_size),
                     qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec,
                     quint64(status.st_ino), quint64(status.st_dev)};
}

QList<JSONLSessionReader::SessionSummary> SessionSummaryCache::summaries(const QList<QUuid>& ids,
                                                                         const WorkspaceCWD& cwd) {
    QList<JSONLSessionReader::SessionSummary> found;
    QSet<QString> asked;
    asked.reserve(ids.size());
    for (const QUuid& id : ids) {
        const QString path = JSONLSessionReader::transcriptPath(id, cwd);
        asked.insert(path);
        const std::optional<FileStamp> stamp = stampOf(path);
        if (!stamp) {
            const QMutexLocker lock(&m_mutex);
            m_entries.remove(path);
            continue;
        }
        std::optional<Entry> known;
        {
            const QMutexLocker lock(&m_mutex);
            // Copied out while locked, because another call may replace or remove the entry once
            // the lock is released.
            if (const auto entry = m_entries.constFind(path);
                entry != m_entries.cend() && entry->stamp == *stamp)
                known = *entry;
        }
        if (!known) {
            // Stamped before it is read: a change while reading leaves a
            // stamp older than the text, so the next request reads it again.
            known = Entry{*stamp, JSONLSessionReader::readSessionSummary(id, cwd)};
            const QMutexLocker lock(&m_mutex);
            m_entries.insert(path, *known);
        }
        // A file that gave no summary is cached as well, with an empty optional, so it is not read
        // again until its stamp changes.
        if (known->summary)
            found.append(*known->summary);
    }

    const QMutexLocker lock(&m_mutex);
    // With 10 distinct paths asked the limit is max(256, 20) = 256, with 200 it is 400. Above it,
    // everything outside this request goes.
    if (m_entries.size() > std::max(minimumCapacity, 2 * asked.size()))
        m_entries.removeIf([&](const auto& entry) { return !asked.contains(entry.key()); });
    return found;
}

qsizetype SessionSummaryCache::size() const {
    const QMutexLocker lock(&m_mutex);
    return m_entries.size();
}

} // namespace Orv
