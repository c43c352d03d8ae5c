// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Storage/JsonValueStore.h"

#include <QList>
#include <QUuid>

#include <algorithm>
#include <optional>

namespace Orv {

/// A store of a list the user edits item by item, each item named by its
/// `id` (a `QUuid` member): the snippets and the quicklinks.
///
/// Items keep the user's order; new ones go at the end. Nothing makes ids
/// unique (a hand-edited file may repeat one): `update` replaces the first
/// match, `remove` every one. Every change is saved at the end of its turn.
/// Main thread only.
template <typename Item>
class IdentifiedListStore : public JsonValueStore<QList<Item>> {
public:
    /// Every item, in the user's order.
    const QList<Item>& items() const { return this->value(); }

    /// The first item with `id`; none when there is none.
    std::optional<Item> item(const QUuid& id) const {
        const QList<Item>& all = items();
        const auto it =
            std::find_if(all.cbegin(), all.cend(), [&](const Item& i) { return i.id == id; });
        return it == all.cend() ? std::nullopt : std::optional<Item>(*it);
    }

    /// Appends `item` and saves; the ids present are not looked at.
    void add(Item item) {
        QList<Item> all = items();
        all.append(std::move(item));
        change(std::move(all));
    }

    /// Replaces the first item with `item`'s id and saves. An id that is not
    /// there changes and saves nothing.
    void update(const Item& item) {
        QList<Item> all = items();
        const auto it =
            std::find_if(all.begin(), all.end(), [&](const Item& i) { return i.id == item.id; });
        if (it == all.end())
            return;
        *it = item;
        change(std::move(all));
    }

    /// Removes every item with `id` and saves, also when there was none: an
    /// unknown id costs one harmless write.
    void remove(const QUuid& id) {
        QList<Item> all = items();
        all.removeIf([&](const Item& i) { return i.id == id; });
        change(std::move(all));
    }

protected:
    using JsonValueStore<QList<Item>>::JsonValueStore;

    /// The list changed; the store tells its observers.
    virtual void itemsChanged() = 0;

    /// Makes `all` the list, tells the observers when it differs, and saves.
    void change(QList<Item> all) {
        if (this->setValue(std::move(all)))
            itemsChanged();
        this->save();
    }
};

} // namespace Orv
