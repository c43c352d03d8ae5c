// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QImage>
#include <QString>

#include <list>
#include <optional>

namespace Orv {

/// Thumbnails by image name, within a count and a total-cost limit: the
/// least recently used go first when either is passed. `QCache` has only the
/// cost limit. Main thread only.
class ClipboardThumbnailCache {
public:
    ClipboardThumbnailCache(qsizetype countLimit, qint64 costLimit);

    /// The image stored under `key`, which becomes the most recently used.
    std::optional<QImage> find(const QString& key);

    /// Stores `image` under `key` (replacing an earlier one) as the most
    /// recently used, then drops the least recently used until both limits
    /// hold. An image costing more than the whole limit is not stored.
    void insert(const QString& key, QImage image, qint64 cost);

    qsizetype count() const { return m_index.size(); }
    qint64 totalCost() const { return m_totalCost; }
    bool contains(const QString& key) const { return m_index.contains(key); }

private:
    struct Item {
        QString key;
        QImage image;
        qint64 cost;
    };
    void erase(std::list<Item>::iterator item);

    qsizetype m_countLimit;
    qint64 m_costLimit;
    qint64 m_totalCost = 0;
    // Most recently used first.
    std::list<Item> m_items;
    QHash<QString, std::list<Item>::iterator> m_index;
};

} // namespace Orv
