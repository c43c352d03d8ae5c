// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/CommandID.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace Orv {

class Command;
class CommandAliasStore;
class CommandRegistry;

/// The Commands pane's rows: the listed commands (`CommandRegistry::
/// listedCommands()`, ascending by id), narrowed by `filter`, each with the
/// text of its alias field (`draft`) kept together with its stored alias:
///
/// - a row that comes on screen shows its stored alias;
/// - a changed draft that differs from the stored alias is stored at once
///   (`applyDraft`: the store normalises it, takes it from any command that
///   had it, and saves); Return and the clear button do the same;
/// - a stored alias that changes and differs from the draft replaces it, so
///   the normalised form shows and a command whose alias another just took
///   shows none.
///
/// `reload()` takes the listed commands afresh, empties the filter and sets
/// every draft from the store: the pane calls it each time it is made. The
/// filter is lower-cased, not trimmed; a command shows when its lower-cased
/// title, or else its lower-cased id, contains it (plain substring), in the
/// listed order. Filtering inserts and removes rows, never resets.
///
/// Roles: `commandID`, `title`, `draft` and `storedAlias` (empty for none),
/// all strings. Main thread only.
class AliasRowModel final : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the settings context's")

    /// The filter field's text.
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged)
    /// What shows instead of an empty list: "No commands registered." with
    /// no filter, "No matching commands." with one; empty while rows show.
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY emptyTextChanged)

public:
    enum Role { CommandIDRole = Qt::UserRole + 1, TitleRole, DraftRole, StoredAliasRole };

    /// Rows over `registry` and `aliases`, which must outlive them; empty
    /// until `reload`.
    AliasRowModel(const CommandRegistry& registry, CommandAliasStore& aliases,
                  QObject* parent = nullptr);
    ~AliasRowModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// See the property.
    const QString& filter() const { return m_filter; }
    /// Sets the filter; the rows follow at once.
    void setFilter(const QString& filter);
    /// See the property.
    QString emptyText() const;

    /// Takes the listed commands afresh, empties the filter and shows every
    /// stored alias (a pane is made).
    Q_INVOKABLE void reload();
    /// The user changed the alias field of shown row `row` to `text`.
    Q_INVOKABLE void setDraft(int row, const QString& text);
    /// The user pressed Return in the alias field of shown row `row`.
    Q_INVOKABLE void submit(int row);
    /// The user pressed the clear button of shown row `row`.
    Q_INVOKABLE void clear(int row);

Q_SIGNALS:
    /// The `filter` property changed.
    void filterChanged();
    /// The `emptyText` property changed.
    void emptyTextChanged();

private:
    struct Entry;

    // The one place a draft becomes the stored alias: when it differs from
    // the command's stored alias, it is stored (normalised, taken from any
    // other command). It runs on every keystroke, so an alias another
    // command holds moves here as soon as the texts are equal.
    void applyDraft(Entry& entry);
    void followStore();
    bool matches(const Entry& entry) const;
    QString storedAlias(const Entry& entry) const;
    Entry* shown(int row);
    void setDraftOf(Entry& entry, const QString& draft);

    const CommandRegistry& m_registry;
    CommandAliasStore& m_aliases;
    QString m_filter;
    // Every listed command in order; `m_shown` indexes those the filter keeps.
    QList<std::shared_ptr<Entry>> m_entries;
    QList<std::shared_ptr<Entry>> m_shown;
};

} // namespace Orv
