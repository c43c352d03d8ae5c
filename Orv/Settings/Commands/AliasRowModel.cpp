// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings/Commands/AliasRowModel.h"

#include "Core/Commands/Command.h"
#include "Core/Commands/CommandAliasStore.h"
#include "Core/Commands/CommandRegistry.h"

namespace Orv {

// Keeps an editable alias text for each listed command in step with the alias store, and shows the
// commands that match a filter. An edit changes the draft first and then goes to the store if it
// differs from what is stored; the store's change signal leads back to every draft, including
// those of filtered-out commands. The full list and the shown list share the same entry objects,
// so a draft has one copy and entries can be compared by address. The shown list stays in the
// order of the full one, which the filter's walk depends on. `reload` must run before there are
// any rows.
struct AliasRowModel::Entry {
    CommandID id;
    QString title;
    QString draft;
};

AliasRowModel::AliasRowModel(const CommandRegistry& registry, CommandAliasStore& aliases,
                             QObject* parent)
    : QAbstractListModel(parent)
    , m_registry(registry)
    , m_aliases(aliases) {
    connect(&m_aliases, &CommandAliasStore::aliasesChanged, this, &AliasRowModel::followStore);
}

AliasRowModel::~AliasRowModel() = default;

int AliasRowModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant AliasRowModel::data(const QModelIndex& index, int role) const {
    // Rejects stale or foreign indexes, so the row below is within `m_shown`.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Entry& entry = *m_shown[index.row()];
    switch (role) {
    case CommandIDRole:
        return entry.id.value;
    case TitleRole:
        return entry.title;
    case DraftRole:
        return entry.draft;
    case StoredAliasRole:
        return storedAlias(entry);
    default:
        return {};
    }
}

QHash<int, QByteArray> AliasRowModel::roleNames() const {
    return {{CommandIDRole, "commandID"},
            {TitleRole, "title"},
            {DraftRole, "draft"},
            {StoredAliasRole, "storedAlias"}};
}

QString AliasRowModel::emptyText() const {
    if (!m_shown.isEmpty())
        return {};
    return m_filter.isEmpty() ? QStringLiteral("No commands registered.")
                              : QStringLiteral("No matching commands.");
}

void AliasRowModel::reload() {
    // Taken before anything changes, so that the signal at the end goes out only if the text
    // really differs.
    const QString emptyBefore = emptyText();
    beginResetModel();
    m_entries.clear();
    for (const std::shared_ptr<Command>& command : m_registry.listedCommands())
        m_entries.append(std::make_shared<Entry>(Entry{command->id(), command->title(), {}}));
    // The drafts are set directly, not through `setDraftOf`, because a model reset is under way
    // and views read all rows again after it.
    for (const std::shared_ptr<Entry>& entry : m_entries)
        entry->draft = storedAlias(*entry);
    m_shown = m_entries;
    const bool filterWasSet = !m_filter.isEmpty();
    m_filter.clear();
    endResetModel();
    // Signals wait until the reset has ended, so that listeners see the new rows and the cleared
    // filter together.
    if (filterWasSet)
        Q_EMIT filterChanged();
    if (emptyText() != emptyBefore)
        Q_EMIT emptyTextChanged();
}

void AliasRowModel::setFilter(const QString& filter) {
    if (filter == m_filter)
        return;
    const QString emptyBefore = emptyText();
    m_filter = filter;
    // The shown rows are a subsequence of the listed ones: walk both in step,
    // removing rows that go and inserting rows that come where they belong.
    int row = 0;
    // `row` is the place in `m_shown` that the walk has reached. With commands A, B, C, rows A and
    // C shown and a filter that keeps B and C: A is removed and `row` stays 0, B is inserted at 0
    // and `row` becomes 1, then C is found at 1 and kept.
    for (const std::shared_ptr<Entry>& entry : m_entries) {
        const bool wasShown = row < m_shown.size() && m_shown[row] == entry;
        const bool showsNow = matches(*entry);
        if (wasShown && !showsNow) {
            beginRemoveRows({}, row, row);
            m_shown.removeAt(row);
            endRemoveRows();
        } else if (!wasShown && showsNow) {
            // A row coming on screen shows its stored alias.
            entry->draft = storedAlias(*entry);
            beginInsertRows({}, row, row);
            m_shown.insert(row, entry);
            endInsertRows();
            ++row;
        } else if (wasShown) {
            ++row;
        }
    }
    Q_EMIT filterChanged();
    if (emptyText() != emptyBefore)
        Q_EMIT emptyTextChanged();
}

void AliasRowModel::setDraft(int row, const QString& text) {
    Entry* entry = shown(row);
    if (!entry || entry->draft == text)
        return;
    // The draft must change first, as `applyDraft` compares and stores the entry's own text.
    setDraftOf(*entry, text);
    applyDraft(*entry);
}

void AliasRowModel::submit(int row) {
    if (Entry* entry = shown(row))
        applyDraft(*entry);
}

void AliasRowModel::clear(int row) {
    Entry* entry = shown(row);
    if (!entry)
        return;
    // An empty draft equals the stored alias of a command that has none, so clearing such a row
    // does not touch the store.
    setDraftOf(*entry, {});
    applyDraft(*entry);
}

void AliasRowModel::applyDraft(Entry& entry) {
    if (entry.draft != storedAlias(entry))
        m_aliases.setAlias(entry.draft, entry.id);
}

void AliasRowModel::followStore() {
    // Walks all entries, not just the shown ones, so a command that loses its alias while filtered
    // out does not keep an old draft.
    for (const std::shared_ptr<Entry>& entry : m_entries) {
        const QString stored = storedAlias(*entry);
        if (entry->draft != stored)
            setDraftOf(*entry, stored);
    }
    // The stored aliases of every shown row may have moved.
    if (!m_shown.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_shown.size()) - 1), {StoredAliasRole});
}

bool AliasRowModel::matches(const Entry& entry) const {
    if (m_filter.isEmpty())
        return true;
    const QString query = m_filter.toLower();
    return entry.title.toLower().contains(query) || entry.id.value.toLower().contains(query);
}

QString AliasRowModel::storedAlias(const Entry& entry) const {
    // No alias reads as an empty string, which lets it be compared directly with an empty draft.
    return m_aliases.alias(entry.id).value_or(QString());
}

AliasRowModel::Entry* AliasRowModel::shown(int row) {
    return row >= 0 && row < m_shown.size() ? m_shown[row].get() : nullptr;
}

void AliasRowModel::setDraftOf(Entry& entry, const QString& draft) {
    entry.draft = draft;
    // An entry does not know its row, so it is searched for by address. One that is filtered out
    // has no row and changes without a signal.
    for (int row = 0; row < rowCount(); ++row) {
        if (m_shown[row].get() == &entry) {
            Q_EMIT dataChanged(index(row), index(row), {DraftRole});
            return;
        }
    }
}

} // namespace Orv
