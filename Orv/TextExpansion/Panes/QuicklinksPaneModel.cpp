// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextExpansion/Panes/QuicklinksPaneModel.h"

#include "TextExpansion/Quicklinks/QuicklinkStore.h"

using namespace Qt::StringLiterals;

namespace Orv {

QuicklinksPaneModel::QuicklinksPaneModel(QuicklinkStore& store, QObject* parent)
    : QAbstractListModel(parent)
    , m_store(store) {
    connect(&m_store, &QuicklinkStore::linksChanged, this, [this] {
        beginResetModel();
        endResetModel();
        Q_EMIT countChanged();
    });
}

int QuicklinksPaneModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_store.links().size());
}

QVariant QuicklinksPaneModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Quicklink& link = m_store.links().at(index.row());
    switch (role) {
    case LinkIDRole:
        return link.id.toString(QUuid::WithoutBraces);
    case NameRole:
        return link.name;
    case KeywordRole:
        return link.keyword;
    case UrlTemplateRole:
        return link.urlTemplate;
    case IconRole:
        return link.icon;
    case EditingRole:
        return m_editing.isEditingRow(link.id);
    default:
        return {};
    }
}

QHash<int, QByteArray> QuicklinksPaneModel::roleNames() const {
    return {{LinkIDRole, "linkID"},           {NameRole, "name"}, {KeywordRole, "keyword"},
            {UrlTemplateRole, "urlTemplate"}, {IconRole, "icon"}, {EditingRole, "editing"}};
}

void QuicklinksPaneModel::setName(const QString& name) {
    if (m_name == name)
        return;
    m_name = name;
    Q_EMIT fieldsChanged();
}

void QuicklinksPaneModel::setKeyword(const QString& keyword) {
    if (m_keyword == keyword)
        return;
    m_keyword = keyword;
    Q_EMIT fieldsChanged();
}

void QuicklinksPaneModel::setUrl(const QString& url) {
    if (m_url == url)
        return;
    m_url = url;
    Q_EMIT fieldsChanged();
}

void QuicklinksPaneModel::add() {
    m_editing.add(Quicklink{QUuid::createUuid(), {}, {}, u"https://"_s, u"link"_s});
    openEditor(*m_editing.editing());
}

void QuicklinksPaneModel::edit(int row) {
    if (row < 0 || row >= rowCount())
        return;
    m_editing.edit(m_store.links().at(row));
    openEditor(*m_editing.editing());
}

void QuicklinksPaneModel::remove(int row) {
    if (row < 0 || row >= rowCount())
        return;
    m_store.remove(m_store.links().at(row).id);
}

void QuicklinksPaneModel::cancel() {
    m_editing.cancel();
    openEditor(Quicklink{});
}

void QuicklinksPaneModel::save() {
    const std::optional<Quicklink>& initial = m_editing.editing();
    if (!initial || !canSave())
        return;
    Quicklink edited = *initial;
    edited.name = m_name.trimmed();
    edited.keyword = m_keyword.trimmed().toLower();
    edited.urlTemplate = m_url.trimmed();
    m_editing.save(m_store, edited);
    openEditor(Quicklink{});
}

bool QuicklinksPaneModel::canSave(const QString& name, const QString& keyword, const QString& url) {
    return !name.trimmed().isEmpty() && !keyword.trimmed().isEmpty() && !keyword.contains(u' ') &&
           (url.startsWith("http://"_L1) || url.startsWith("https://"_L1));
}

void QuicklinksPaneModel::openEditor(const Quicklink& link) {
    m_name = link.name;
    m_keyword = link.keyword;
    m_url = link.urlTemplate;
    Q_EMIT fieldsChanged();
    editorMoved();
}

void QuicklinksPaneModel::editorMoved() {
    Q_EMIT editorChanged();
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {EditingRole});
}

} // namespace Orv
