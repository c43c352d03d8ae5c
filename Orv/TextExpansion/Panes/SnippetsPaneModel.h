// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Settings/SettingsPane.h"
#include "TextExpansion/Panes/InlineEditing.h"
#include "TextExpansion/Panes/InlineEditorListModel.h"
#include "TextExpansion/Snippets/Snippet.h"

#include <functional>

namespace Orv {

class SettingsStore;
class SnippetExpander;
class SnippetStore;

/// The snippets settings pane: the list edited inline, and the switch of
/// type-anywhere expansion with its error line.
///
/// Roles: `snippetID`, `name`, `trigger`, `preview` (the body on one line,
/// each line feed shown as " ⏎ ") and `editing` (the row shows the editor).
/// Follows every change of the store, the settings and the expander's error.
/// Main thread only.
class SnippetsPaneModel final : public Orv::InlineEditorListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the feature's install")
    /// The open editor's fields, as typed.
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY fieldsChanged)
    Q_PROPERTY(QString trigger READ trigger WRITE setTrigger NOTIFY fieldsChanged)
    Q_PROPERTY(QString body READ body WRITE setBody NOTIFY fieldsChanged)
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

    /// The settings panel's "Snippets" tab (position 60) drawn by
    /// SnippetsPane.qml over this model, as its install registers it.
    SettingsPane settingsPane();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool isAdding() const override { return m_editing.isAdding(); }
    bool isEditing() const override { return m_editing.editing().has_value(); }
    const QString& name() const { return m_name; }
    const QString& trigger() const { return m_trigger; }
    const QString& body() const { return m_body; }
    void setName(const QString& name) { setField(m_name, name); }
    void setTrigger(const QString& trigger) { setField(m_trigger, trigger); }
    void setBody(const QString& body) { setField(m_body, body); }
    /// A name that is not blank and a body that is not empty.
    bool canSave() const override { return canSave(m_name, m_body); }
    bool expansionEnabled() const;
    void setExpansionEnabled(bool enabled);
    QString expansionError() const;

    /// A new snippet: a fresh id, empty fields.
    void add() override;
    void edit(int row) override;
    void remove(int row) override;
    void cancel() override;
    /// Name and trigger trimmed, the body as typed.
    void save() override;

    /// Whether a snippet with `name` and `body` may be saved.
    static bool canSave(const QString& name, const QString& body);
    /// `body` on one line, each line feed as " ⏎ ".
    static QString preview(const QString& body);

Q_SIGNALS:
    void expansionChanged();

private:
    void showEditor();

    Services m_services;
    InlineEditing<Snippet> m_editing;
    QString m_name;
    QString m_trigger;
    QString m_body;
};

} // namespace Orv
