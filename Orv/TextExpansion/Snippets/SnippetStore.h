// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TextExpansion/IdentifiedListStore.h"
#include "TextExpansion/Snippets/Snippet.h"

#include <QList>
#include <QStringView>

namespace Orv {

/// The user's snippets, kept in "snippets.json" in the store folder.
///
/// A first start (no file at all) gets the six default snippets, written at
/// once. A file that exists but does not decode, empty ones included, leaves
/// the store empty and unseeded; it is moved aside before the first change
/// replaces it, so the user's snippets are never lost to a bad edit.
/// Main thread only.
class SnippetStore final : public IdentifiedListStore<Snippet> {
    Q_OBJECT

public:
    static constexpr QStringView fileName = u"snippets.json";

    /// Reads `filePath`, or "snippets.json" in the store folder when empty,
    /// and seeds the defaults when no file is there.
    explicit SnippetStore(const QString& filePath = {}, QObject* parent = nullptr);

    /// Every snippet, in the user's order.
    const QList<Snippet>& snippets() const { return items(); }

    /// The snippets that expand as typed: those with a trigger (one of
    /// spaces counts), longest trigger first in user-perceived characters;
    /// equal lengths keep the user's order. Made anew on each call.
    QList<Snippet> activeTriggers() const;

    /// The six snippets of a first start, each with a fresh id.
    static QList<Snippet> defaultSnippets();

Q_SIGNALS:
    /// `snippets` changed.
    void snippetsChanged();

private:
    void itemsChanged() override { Q_EMIT snippetsChanged(); }
};

} // namespace Orv
