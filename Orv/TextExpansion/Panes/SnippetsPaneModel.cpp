// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextExpansion/Panes/SnippetsPaneModel.h"

#include "Core/Settings/SettingsStore.h"
#include "TextExpansion/Snippets/SnippetExpander.h"
#include "TextExpansion/Snippets/SnippetStore.h"

using namespace Qt::StringLiterals;

namespace Orv {

SnippetsPaneModel::SnippetsPaneModel(Services services, QObject* parent)
    : QAbstractListModel(parent)
    , m_services(std::move(services)) {
    connect(&m_services.store, &SnippetStore::snippetsChanged, this, [this] {
        beginResetModel();
        endResetModel();
        Q_EMIT countChanged();
    });
    connect(&m_services.settings, &SettingsStore::recordChanged, this,
            &SnippetsPaneModel::expansionChanged);
    connect(&m_services.expander, &SnippetExpander::lastErrorChanged, this,
            &SnippetsPaneModel::expansionChanged);
}

int SnippetsPaneModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_services.store.snippets().size());
}

QVariant SnippetsPaneModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Snippet& snippet = m_services.store.snippets().at(index.row());
    switch (role) {
    case SnippetIDRole:
        return snippet.id.toString(QUuid::WithoutBraces);
    case NameRole:
        return snippet.name;
    case TriggerRole:
        return snippet.trigger;
    case PreviewRole:
        return preview(snippet.body);
    case EditingRole:
        return m_editing.isEditingRow(snippet.id);
    default:
        return {};
    }
}

QHash<int, QByteArray> SnippetsPaneModel::roleNames() const {
    return {{SnippetIDRole, "snippetID"},
            {NameRole, "name"},
            {TriggerRole, "trigger"},
            {PreviewRole, "preview"},
            {EditingRole, "editing"}};
}

void SnippetsPaneModel::setName(const QString& name) {
    if (m_name == name)
        return;
    m_name = name;
    Q_EMIT fieldsChanged();
}

void SnippetsPaneModel::setTrigger(const QString& trigger) {
    if (m_trigger == trigger)
        return;
    m_trigger = trigger;
    Q_EMIT fieldsChanged();
}

void SnippetsPaneModel::setBody(const QString& body) {
    if (m_body == body)
        return;
    m_body = body;
    Q_EMIT fieldsChanged();
}

bool SnippetsPaneModel::expansionEnabled() const {
    return m_services.settings.record().snippetExpansionEnabled;
}

void SnippetsPaneModel::setExpansionEnabled(bool enabled) {
    // Written only when it changes; the expander hears every use.
    m_services.settings.updateRecord(
        [enabled](SettingsRecord& record) { record.snippetExpansionEnabled = enabled; });
    if (m_services.onToggleExpansion)
        m_services.onToggleExpansion(enabled);
}

QString SnippetsPaneModel::expansionError() const {
    return expansionEnabled() ? m_services.expander.lastErrorText() : QString();
}

void SnippetsPaneModel::add() {
    m_editing.add(Snippet{QUuid::createUuid(), {}, {}, {}});
    openEditor(*m_editing.editing());
}

void SnippetsPaneModel::edit(int row) {
    if (row < 0 || row >= rowCount())
        return;
    m_editing.edit(m_services.store.snippets().at(row));
    openEditor(*m_editing.editing());
}

void SnippetsPaneModel::remove(int row) {
    if (row < 0 || row >= rowCount())
        return;
    m_services.store.remove(m_services.store.snippets().at(row).id);
}

void SnippetsPaneModel::cancel() {
    m_editing.cancel();
    openEditor(Snippet{});
}

void SnippetsPaneModel::save() {
    const std::optional<Snippet>& initial = m_editing.editing();
    if (!initial || !canSave())
        return;
    Snippet edited = *initial;
    edited.name = m_name.trimmed();
    edited.trigger = m_trigger.trimmed();
    edited.body = m_body;
    m_editing.save(m_services.store, edited);
    openEditor(Snippet{});
}

bool SnippetsPaneModel::canSave(const QString& name, const QString& body) {
    return !name.trimmed().isEmpty() && !body.isEmpty();
}

QString SnippetsPaneModel::preview(const QString& body) {
    QString line = body;
    return line.replace(u'\n', u" \u23CE "_s);
}

void SnippetsPaneModel::openEditor(const Snippet& snippet) {
    m_name = snippet.name;
    m_trigger = snippet.trigger;
    m_body = snippet.body;
    Q_EMIT fieldsChanged();
    editorMoved();
}

void SnippetsPaneModel::editorMoved() {
    Q_EMIT editorChanged();
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {EditingRole});
}

} // namespace Orv
