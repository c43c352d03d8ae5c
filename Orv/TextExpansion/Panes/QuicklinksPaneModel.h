// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TextExpansion/Panes/InlineEditing.h"
#include "TextExpansion/Quicklinks/Quicklink.h"

#include <QAbstractListModel>

namespace Orv {

class QuicklinkStore;

/// The quicklinks settings pane: its rows and the one editor open (above
/// the list for a new quicklink, or in place of a row). The view binds to it
/// and holds no rule of its own.
///
/// Roles: `linkID`, `name`, `keyword`, `urlTemplate`, `icon` and `editing`
/// (the row shows the editor). Follows every change of the store. Main
/// thread only.
class QuicklinksPaneModel final : public QAbstractListModel {
    Q_OBJECT
    /// The editor above the list is open.
    Q_PROPERTY(bool isAdding READ isAdding NOTIFY editorChanged)
    /// Any editor is open.
    Q_PROPERTY(bool isEditing READ isEditing NOTIFY editorChanged)
    /// How many quicklinks there are.
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    /// The open editor's fields, as typed.
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY fieldsChanged)
    Q_PROPERTY(QString keyword READ keyword WRITE setKeyword NOTIFY fieldsChanged)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY fieldsChanged)
    /// Save is on: a name and a keyword that are not blank, a keyword
    /// without spaces, and an http or https URL.
    Q_PROPERTY(bool canSave READ canSave NOTIFY fieldsChanged)

public:
    enum Role {
        LinkIDRole = Qt::UserRole + 1,
        NameRole,
        KeywordRole,
        UrlTemplateRole,
        IconRole,
        EditingRole
    };

    /// The pane over `store`, which must outlive it.
    explicit QuicklinksPaneModel(QuicklinkStore& store, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool isAdding() const { return m_editing.isAdding(); }
    bool isEditing() const { return m_editing.editing().has_value(); }
    int count() const { return rowCount(); }
    const QString& name() const { return m_name; }
    const QString& keyword() const { return m_keyword; }
    const QString& url() const { return m_url; }
    void setName(const QString& name);
    void setKeyword(const QString& keyword);
    void setUrl(const QString& url);
    bool canSave() const { return canSave(m_name, m_keyword, m_url); }

    /// Opens the editor above the list on a new quicklink (a fresh id, empty
    /// name and keyword, "https://", the icon "link"), dropping a row's edit.
    Q_INVOKABLE void add();
    /// Opens row `row` in place with its current values, closing the editor
    /// above the list.
    Q_INVOKABLE void edit(int row);
    /// Removes the quicklink of row `row` at once.
    Q_INVOKABLE void remove(int row);
    /// Closes the editor; nothing is stored.
    Q_INVOKABLE void cancel();
    /// Stores the editor's quicklink when Save is on: every field trimmed,
    /// the keyword in lower case; a new one at the end, an edited one in its
    /// place with its id and icon.
    Q_INVOKABLE void save();

    /// Whether a quicklink with the fields as typed may be saved.
    static bool canSave(const QString& name, const QString& keyword, const QString& url);

Q_SIGNALS:
    void editorChanged();
    void countChanged();
    void fieldsChanged();

private:
    void openEditor(const Quicklink& link);
    void editorMoved();

    QuicklinkStore& m_store;
    InlineEditing<Quicklink> m_editing;
    QString m_name;
    QString m_keyword;
    QString m_url;
};

} // namespace Orv
