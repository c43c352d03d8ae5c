// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextExpansion/Panes/SnippetsPaneModel.h"

#include "Core/Settings/SettingsStore.h"
#include "TextExpansion/Snippets/SnippetExpander.h"
#include "TextExpansion/Snippets/SnippetStore.h"

using namespace Qt::StringLiterals;

namespace Orv {

// Shows a store's snippets as rows, keeps the text typed in the one open editor, and offers the
// expansion switch with its error text. Rows, switch and error are read from their sources at each
// call, so nothing here has to be kept in step with them. Settings and expander changes share one
// signal, because the error shown depends on both. Each editing step changes the editing state
// before the fields are refilled from it.
SnippetsPaneModel::SnippetsPaneModel(Services services, QObject* parent)
    : InlineEditorListModel(EditingRole, parent)
    , m_services(std::move(services)) {
    connect(&m_services.store, &SnippetStore::snippetsChanged, this,
            &SnippetsPaneModel::reloadRows);
    connect(&m_services.settings, &SettingsStore::recordChanged, this,
            &SnippetsPaneModel::expansionChanged);
    connect(&m_services.expander, &SnippetExpander::lastErrorChanged, this,
            &SnippetsPaneModel::expansionChanged);
}

SettingsPane SnippetsPaneModel::settingsPane() {
    return {u"snippets"_s,
            u"Snippets"_s,
            u"text.cursor"_s,
            60,
            QUrl(u"qrc:/qt/qml/Orv/TextExpansion/SnippetsPane.qml"_s),
            {{u"model"_s, QVariant::fromValue<QObject*>(this)}}};
}

int SnippetsPaneModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_services.store.snippets().size());
}

QVariant SnippetsPaneModel::data(const QModelIndex& index, int role) const {
    // Keeps the `at()` below in range: a row past the end gets an empty value.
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
        // Answered from the editing state, not the store, so opening or closing an editor has to
        // announce this role itself.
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

bool SnippetsPaneModel::expansionEnabled() const {
    return m_services.settings.record().snippetExpansionEnabled;
}

void SnippetsPaneModel::setExpansionEnabled(bool enabled) {
    // Written only when it changes; the expander hears every use.
    m_services.settings.updateRecord(
        [enabled](SettingsRecord& record) { record.snippetExpansionEnabled = enabled; });
    // Runs after the setting is written, so a callback that reads the setting finds the new value.
    // The test is needed because calling an empty `std::function` throws.
    if (m_services.onToggleExpansion)
        m_services.onToggleExpansion(enabled);
}

// An error the expander still holds is hidden while the switch is off and shows again once it is
// on.
QString SnippetsPaneModel::expansionError() const {
    return expansionEnabled() ? m_services.expander.lastErrorText() : QString();
}

void SnippetsPaneModel::add() {
    m_editing.add(Snippet{QUuid::createUuid(), {}, {}, {}});
    showEditor();
}

void SnippetsPaneModel::edit(int row) {
    if (m_editing.editRow(m_services.store, row))
        showEditor();
}

void SnippetsPaneModel::remove(int row) {
    InlineEditing<Snippet>::removeRow(m_services.store, row);
}

void SnippetsPaneModel::cancel() {
    m_editing.cancel();
    showEditor();
}

void SnippetsPaneModel::save() {
    // Checked here too, so a call that does not come from an enabled Save button cannot store a
    // blank name or an empty body.
    if (!m_editing.editing() || !canSave())
        return;
    Snippet edited = *m_editing.editing();
    edited.name = m_name.trimmed();
    edited.trigger = m_trigger.trimmed();
    // Not trimmed, since leading blanks and a closing line feed are part of the text to insert.
    edited.body = m_body;
    m_editing.save(m_services.store, edited);
    showEditor();
}

// The trigger is not asked for, so a snippet may go without one. A body of blanks alone counts as
// text; a name of blanks does not.
bool SnippetsPaneModel::canSave(const QString& name, const QString& body) {
    return !name.trimmed().isEmpty() && !body.isEmpty();
}

QString SnippetsPaneModel::preview(const QString& body) {
    // `replace` changes the string it is called on, hence the copy. "a\nb" becomes "a ⏎ b".
    QString line = body;
    return line.replace(u'\n', u" \u23CE "_s);
}

// After a cancel or save no entry is left, so the default snippet empties the fields. They must be
// set before `editorMoved()`, whose signals make the view read them.
void SnippetsPaneModel::showEditor() {
    const Snippet shown = m_editing.editing().value_or(Snippet{});
    m_name = shown.name;
    m_trigger = shown.trigger;
    m_body = shown.body;
    editorMoved();
}

} // namespace Orv
