// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TextExpansion/Panes/InlineEditing.h"
#include "TextExpansion/Snippets/Snippet.h"

#include <QAbstractListModel>

#include <functional>

namespace Orv {

class SettingsStore;
class SnippetExpander;
class SnippetStore;

/// The snippets settings pane: its rows, the one editor open (above the
/// list for a new snippet, or in place of a row), and the switch of
/// type-anywhere expansion with its error line. The view binds to it and
/// holds no rule of its own.
///
/// Roles: `snippetID`, `name`, `trigger`, `preview` (the body on one line,
/// each line feed shown as " ⏎ ") and `editing` (the row shows the editor).
/// Follows every change of the store, the settings and the expander's error.
/// Main thread only.
class SnippetsPaneModel final : public QAbstractListModel {
    Q_OBJECT
    /// The editor above the list is open.
    Q_PROPERTY(bool isAdding READ isAdding NOTIFY editorChanged)
    /// Any editor is open.
    Q_PROPERTY(bool isEditing READ isEditing NOTIFY editorChanged)
    /// How many snippets there are.
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    /// The open editor's fields, as typed.
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY fieldsChanged)
    Q_PROPERTY(QString trigger READ trigger WRITE setTrigger NOTIFY fieldsChanged)
    Q_PROPERTY(QString body READ body WRITE setBody NOTIFY fieldsChanged)
    /// Save is on: a name that is not blank and a body that is not empty.
    Q_PROPERTY(bool canSave READ canSave NOTIFY fieldsChanged)
    /// The switch: the setting, written through the settings store.
    Q_PROPERTY(bool expansionEnabled READ expansionEnabled WRITE setExpansionEnabled NOTIFY
                   expansionChanged)
    /// The expander's last error while the setting is on; empty otherwise.
    Q_PROPERTY(QString expansionError READ expansionError NOTIFY expansionChanged)

public:
    /// What the pane works on; every reference must outlive it.
    struct Services {
        SnippetStore& store;
        SettingsStore& settings;
        const SnippetExpander& expander;
        /// Starts or stops the expander; called after every use of the switch.
        std::function<void(bool enabled)> onToggleExpansion;
    };

    enum Role { SnippetIDRole = Qt::UserRole + 1, NameRole, TriggerRole, PreviewRole, EditingRole };

    explicit SnippetsPaneModel(Services services, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool isAdding() const { return m_editing.isAdding(); }
    bool isEditing() const { return m_editing.editing().has_value(); }
    int count() const { return rowCount(); }
    const QString& name() const { return m_name; }
    const QString& trigger() const { return m_trigger; }
    const QString& body() const { return m_body; }
    void setName(const QString& name);
    void setTrigger(const QString& trigger);
    void setBody(const QString& body);
    bool canSave() const { return canSave(m_name, m_body); }
    bool expansionEnabled() const;
    void setExpansionEnabled(bool enabled);
    QString expansionError() const;

    /// Opens the editor above the list on a new snippet (a fresh id, empty
    /// fields), dropping a row's edit.
    Q_INVOKABLE void add();
    /// Opens row `row` in place with its current values, closing the editor
    /// above the list.
    Q_INVOKABLE void edit(int row);
    /// Removes the snippet of row `row` at once.
    Q_INVOKABLE void remove(int row);
    /// Closes the editor; nothing is stored.
    Q_INVOKABLE void cancel();
    /// Stores the editor's snippet when Save is on: name and trigger
    /// trimmed, the body as typed; a new one at the end, an edited one in
    /// its place with its id.
    Q_INVOKABLE void save();

    /// Whether a snippet with `name` and `body` may be saved.
    static bool canSave(const QString& name, const QString& body);
    /// `body` on one line, each line feed as " ⏎ ".
    static QString preview(const QString& body);

Q_SIGNALS:
    void editorChanged();
    void countChanged();
    void fieldsChanged();
    void expansionChanged();

private:
    void openEditor(const Snippet& snippet);
    void editorMoved();

    Services m_services;
    InlineEditing<Snippet> m_editing;
    QString m_name;
    QString m_trigger;
    QString m_body;
};

} // namespace Orv
