// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LauncherViews/LauncherSearch.h"

#include <QKeyCombination>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace Orv {

/// The keys the search bar runs while they apply: the current mode's key
/// bindings (in their order), then the shortcuts of the selected result's
/// actions (only while the selection is inside the results). A combination
/// already taken by an earlier entry is left out, so one key never runs two
/// things.
///
/// Qt's text editors take their editing keys (Ctrl+A, Ctrl+Z, plain letters
/// …) before any window shortcut sees them. Editors handed to `watch` leave
/// to the shortcuts every combination in force here and every one the bar's
/// parent names in `parentShortcuts`; all other keys stay theirs. Main
/// thread only.
class SearchBarShortcuts : public QObject {
    Q_OBJECT
    QML_ELEMENT

    /// The launcher's search.
    Q_PROPERTY(Orv::LauncherSearch* search READ search WRITE setSearch NOTIFY searchChanged)
    /// Key sequences the parent's own shortcuts use while they apply
    /// ("Ctrl+K"), in Qt's portable text form.
    Q_PROPERTY(QStringList parentShortcuts READ parentShortcuts WRITE setParentShortcuts NOTIFY
                   parentShortcutsChanged)
    /// The shortcuts in force, each a map of `sequence` (portable text) and
    /// `binding` (index into the mode's key bindings, -1 for an action,
    /// which `actionAt` gives). Changes only when the keys do: a new
    /// selection whose actions take the same keys keeps the list.
    Q_PROPERTY(QVariantList entries READ entries NOTIFY entriesChanged)

public:
    /// No search, no shortcuts.
    explicit SearchBarShortcuts(QObject* parent = nullptr);

    /// See the property.
    LauncherSearch* search() const { return m_search; }
    /// See the property.
    void setSearch(LauncherSearch* search);
    /// See the property.
    QStringList parentShortcuts() const { return m_parentShortcuts; }
    /// See the property.
    void setParentShortcuts(const QStringList& sequences);
    /// See the property.
    QVariantList entries() const { return m_entries; }

    /// Whether `combination` (keypad modifier ignored) is one the editors
    /// must leave to a shortcut.
    bool claims(QKeyCombination combination) const;

    /// Makes `editor` leave the claimed combinations to the shortcuts.
    Q_INVOKABLE void watch(QObject* editor);

    /// The `resultAction` the entry at `index` runs now; undefined for a
    /// key binding or an index out of range.
    Q_INVOKABLE QVariant actionAt(int index) const;

Q_SIGNALS:
    /// See the property.
    void searchChanged();
    /// See the property.
    void parentShortcutsChanged();
    /// See the property.
    void entriesChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();

    QPointer<LauncherSearch> m_search;
    QStringList m_parentShortcuts;
    QList<QKeyCombination> m_parentCombinations;
    QVariantList m_entries;
    // The action of each entry, by index; invalid for a key binding.
    QVariantList m_actions;
    QList<QKeyCombination> m_combinations;
};

} // namespace Orv
