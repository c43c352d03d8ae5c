// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clipboard/History/ClipboardThumbnailCache.h"

namespace Orv {

// A list keeps the images in order of use and a hash maps each key to its list node, so finding,
// reordering and dropping need no scan.
ClipboardThumbnailCache::ClipboardThumbnailCache(qsizetype countLimit, qint64 costLimit)
    : m_countLimit(countLimit)
    , m_costLimit(costLimit) {}

std::optional<QImage> ClipboardThumbnailCache::find(const QString& key) {
    const auto found = m_index.constFind(key);
    if (found == m_index.cend())
        return std::nullopt;
    // Relinks the node without copying it, so the iterator held in `m_index` stays valid.
    m_items.splice(m_items.begin(), m_items, *found);
    return m_items.front().image;
}

void ClipboardThumbnailCache::insert(const QString& key, QImage image, qint64 cost) {
    if (const auto found = m_index.constFind(key); found != m_index.cend())
        erase(*found);
    // The key's earlier image is already gone here, so a refused one leaves the key empty.
    if (cost > m_costLimit || m_countLimit <= 0)
        return;
    m_items.push_front({key, std::move(image), cost});
    m_index.insert(key, m_items.begin());
    m_totalCost += cost;
    // Stops before the new front item, which fits both limits alone.
    while (m_index.size() > m_countLimit || m_totalCost > m_costLimit)
        erase(std::prev(m_items.end()));
}

void ClipboardThumbnailCache::erase(std::list<Item>::iterator item) {
    m_totalCost -= item->cost;
    // Needs the node's key, so it must precede the list erase.
    m_index.remove(item->key);
    m_items.erase(item);
}

} // namespace Orv
