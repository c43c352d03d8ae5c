// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TextExpansion/IdentifiedListStore.h"

#include <QUuid>

#include <optional>

namespace Orv {

/// Which entry of a settings list is being edited, and how an edit ends: a
/// new entry in an editor above the list, or one row edited in place.
///
/// Opening any editor drops the one open before without saving, so the
/// store never gets two entries with one id: "Add" drops a row's edit, and
/// a row's pencil closes the new-entry editor. Plain value; main thread.
template <typename Item>
class InlineEditing {
public:
    /// Whether the editor above the list is open.
    bool isAdding() const { return m_adding; }
    /// The entry the open editor started from; none while no editor is open.
    const std::optional<Item>& editing() const { return m_editing; }
    /// Whether the row of `id` shows an editor in place.
    bool isEditingRow(const QUuid& id) const {
        return !m_adding && m_editing && m_editing->id == id;
    }

    /// Opens the editor above the list on `fresh`.
    void add(Item fresh) {
        m_adding = true;
        m_editing = std::move(fresh);
    }
    /// Opens `item`'s row in place.
    void edit(Item item) {
        m_adding = false;
        m_editing = std::move(item);
    }
    /// Closes the editor without storing.
    void cancel() {
        m_adding = false;
        m_editing.reset();
    }
    /// Stores `edited` (appended from the editor above the list, in place
    /// otherwise) and closes the editor. Nothing while no editor is open.
    void save(IdentifiedListStore<Item>& store, const Item& edited) {
        if (!m_editing)
            return;
        if (m_adding)
            store.add(edited);
        else
            store.update(edited);
        cancel();
    }

private:
    bool m_adding = false;
    std::optional<Item> m_editing;
};

} // namespace Orv
