// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/UsageCodec.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <mutex>
#include <optional>
#include <vector>

namespace Orv {

/// Writes "usage.json" for a store that changes a few keys at a time: the
/// bytes `UsageCodec::write` gives, without sorting or encoding every record
/// again. It keeps each member of the file encoded, in key order, and
/// encodes again only the keys marked changed; the file is joined from those
/// members in a buffer it reuses.
///
/// The store numbers its values: every change makes a new generation, marked
/// with `markChanged` before the value of that generation is handed to
/// `write`. A write encodes, from its own value, every key changed at or
/// before its generation, and keeps the mark of a key changed again later
/// for the write of that value, so writes that are merged or run late lose
/// nothing and every file is a value the store had. `markChanged` from the store's thread, `write`
/// from one writer thread at a time.
class UsageFileEncoder {
public:
    /// `key` changed (was added or updated) in the value of `generation`.
    void markChanged(const QString& key, quint64 generation);

    /// The file's bytes for `stats`, the store's value of `generation`: the
    /// same as `UsageCodec::write(stats, format)`. The first write, and any
    /// in another format than compact, encodes every record.
    std::optional<QByteArray> write(const UsageCodec::Stats& stats, quint64 generation,
                                    Json::Format format);

private:
    struct Member {
        QString key;
        /// `"key":{…}` as the compact form writes it.
        QByteArray bytes;
    };

    /// Encodes every member of `stats` afresh.
    bool rebuild(const UsageCodec::Stats& stats);
    /// Encodes the member of `key` (in `stats`) again, or adds it in order.
    bool update(const UsageCodec::Stats& stats, const QString& key);
    static std::optional<QByteArray> memberBytes(const QString& key, const UsageRecord& record);

    std::mutex m_mutex;
    /// The generations of a key's changes no write has taken yet: the
    /// earliest it may have (a write at or past it encodes the key) and the
    /// latest (a write before it leaves the key marked).
    struct PendingChange {
        quint64 earliest = 0;
        quint64 latest = 0;
    };
    /// Changed keys; guarded by `m_mutex`.
    QHash<QString, PendingChange> m_changed;

    // The writer's own.
    bool m_built = false;
    std::vector<Member> m_members;
    QByteArray m_buffer;
};

} // namespace Orv
