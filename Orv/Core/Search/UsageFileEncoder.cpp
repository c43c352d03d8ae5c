// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Search/UsageFileEncoder.h"

#include <algorithm>

namespace Orv {

void UsageFileEncoder::markChanged(const QString& key, quint64 generation) {
    const std::lock_guard lock(m_mutex);
    const auto pending = m_changed.find(key);
    if (pending == m_changed.end())
        m_changed.insert(key, {generation, generation});
    else
        pending->latest = std::max(pending->latest, generation);
}

std::optional<QByteArray> UsageFileEncoder::write(const UsageCodec::Stats& stats,
                                                  quint64 generation, Json::Format format) {
    if (format != Json::Format::Compact)
        return UsageCodec::write(stats, format);
    // Every key changed in this value or before it is encoded from this
    // value, also when a later change is pending: skipped, it would keep the
    // bytes of a value before this one, and the file would be a state the
    // store never had. A key whose later change is pending stays marked,
    // from the generation after this write.
    QList<QString> changed;
    {
        const std::lock_guard lock(m_mutex);
        for (auto it = m_changed.begin(); it != m_changed.end();) {
            if (it->earliest > generation) {
                ++it;
                continue;
            }
            changed.append(it.key());
            if (it->latest > generation) {
                it->earliest = generation + 1;
                ++it;
            } else {
                it = m_changed.erase(it);
            }
        }
    }
    if (!m_built) {
        m_built = rebuild(stats);
        if (!m_built)
            return std::nullopt;
    } else {
        for (const QString& key : std::as_const(changed)) {
            if (!update(stats, key)) {
                // Encoded afresh next time, from a value that may be sound.
                m_built = false;
                return std::nullopt;
            }
        }
    }
    // The previous file's bytes are written and dropped by now: the buffer
    // keeps its room, so a file of millions of bytes is not allocated anew.
    m_buffer.resize(0);
    qsizetype room = 2 + qsizetype(m_members.size());
    for (const Member& member : m_members)
        room += member.bytes.size();
    m_buffer.reserve(room);
    m_buffer += '{';
    for (size_t i = 0; i < m_members.size(); ++i) {
        if (i > 0)
            m_buffer += ',';
        m_buffer += m_members[i].bytes;
    }
    m_buffer += '}';
    return m_buffer;
}

bool UsageFileEncoder::rebuild(const UsageCodec::Stats& stats) {
    m_members.clear();
    m_members.reserve(size_t(stats.size()));
    for (const Json::MapEntry<UsageCodec::Stats>& entry : Json::sortedEntries(stats)) {
        const QString key = entry.key.toString();
        std::optional<QByteArray> bytes = memberBytes(key, *entry.value);
        if (!bytes)
            return false;
        m_members.push_back({key, std::move(*bytes)});
    }
    return true;
}

bool UsageFileEncoder::update(const UsageCodec::Stats& stats, const QString& key) {
    const auto place = std::lower_bound(m_members.begin(), m_members.end(), key,
                                        [](const Member& member, const QString& wanted) {
                                            return QStringView(member.key) < wanted;
                                        });
    const bool present = place != m_members.end() && place->key == key;
    const auto record = stats.constFind(key);
    if (record == stats.cend()) {
        if (present)
            m_members.erase(place);
        return true;
    }
    std::optional<QByteArray> bytes = memberBytes(key, *record);
    if (!bytes)
        return false;
    if (present)
        place->bytes = std::move(*bytes);
    else
        m_members.insert(place, {key, std::move(*bytes)});
    return true;
}

std::optional<QByteArray> UsageFileEncoder::memberBytes(const QString& key,
                                                        const UsageRecord& record) {
    QByteArray bytes;
    bytes.reserve(key.size() + 48);
    Json::appendKey(bytes, true, key, Json::Format::Compact, 0);
    if (!record.appendJson(bytes, Json::Format::Compact, 1))
        return std::nullopt;
    return bytes;
}

} // namespace Orv
