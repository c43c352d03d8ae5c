// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Settings/SettingsPane.h"
#include "TextExpansion/Panes/InlineEditing.h"
#include "TextExpansion/Panes/InlineEditorListModel.h"
#include "TextExpansion/Quicklinks/Quicklink.h"

namespace Orv {

class QuicklinkStore;

/// The quicklinks settings pane: the list edited inline.
///
/// Roles: `linkID`, `name`, `keyword`, `urlTemplate`, `icon` and `editing`
/// (the row shows the editor). Follows every change of the store. Main
/// thread only.
class QuicklinksPaneModel final : public Orv::InlineEditorListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the feature's install")
    /// The open editor's fields, as typed.
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY fieldsChanged)
    Q_PROPERTY(QString keyword READ keyword WRITE setKeyword NOTIFY fieldsChanged)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY fieldsChanged)
    /// What is wrong with the URL as typed, for the editor to show under
    /// it; empty when nothing the user could miss is.
    Q_PROPERTY(QString urlProblem READ urlProblem NOTIFY fieldsChanged)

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

    /// The settings panel's "Quicklinks" tab (position 50) drawn by
    /// QuicklinksPane.qml over this model, as its install registers it.
    SettingsPane settingsPane();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool isAdding() const override { return m_editing.isAdding(); }
    bool isEditing() const override { return m_editing.editing().has_value(); }
    const QString& name() const { return m_name; }
    const QString& keyword() const { return m_keyword; }
    const QString& url() const { return m_url; }
    void setName(const QString& name) { setField(m_name, name); }
    void setKeyword(const QString& keyword) { setField(m_keyword, keyword); }
    void setUrl(const QString& url) { setField(m_url, url); }
    /// A name and a keyword that are not blank, a keyword without spaces,
    /// and an http or https URL without a problem.
    bool canSave() const override { return canSave(m_name, m_keyword, m_url); }
    QString urlProblem() const { return urlProblem(m_url); } ///< See the property.

    /// A new quicklink: a fresh id, empty name, keyword and URL (whose
    /// field shows an example address), the icon "link". A URL prefilled
    /// with its scheme would stay in front of an address typed or pasted
    /// whole.
    void add() override;
    void edit(int row) override;
    void remove(int row) override;
    void cancel() override;
    /// Every field trimmed, the keyword in lower case; an edited quicklink
    /// keeps its icon.
    void save() override;

    /// Whether a quicklink with the fields as typed may be saved.
    static bool canSave(const QString& name, const QString& keyword, const QString& url);
    /// What is wrong with `url` that the user would not see in the field:
    /// its scheme twice ("https://https://…", what typing an address after
    /// the scheme gives), which would open a host named "https". Empty
    /// otherwise.
    static QString urlProblem(const QString& url);

private:
    void showEditor();

    QuicklinkStore& m_store;
    InlineEditing<Quicklink> m_editing;
    QString m_name;
    QString m_keyword;
    QString m_url;
};

} // namespace Orv
