// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextExpansion/Panes/QuicklinksPaneModel.h"

#include "TextExpansion/Quicklinks/QuicklinkStore.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace Orv {

// Shows a store's quicklinks as rows and keeps the text typed in the one open editor. Rows are
// read from the store at each call, so a store change only needs a model reset. Opening and
// closing steps change the editing state first and then refill the fields from it, before the view
// is told. Typed text reaches the store through `save()` alone.
QuicklinksPaneModel::QuicklinksPaneModel(QuicklinkStore& store, QObject* parent)
    : InlineEditorListModel(EditingRole, parent)
    , m_store(store) {
    connect(&m_store, &QuicklinkStore::linksChanged, this, &QuicklinksPaneModel::reloadRows);
}

// recipe: begin settingsPane
SettingsPane QuicklinksPaneModel::settingsPane() {
    return {u"quicklinks"_s,
            u"Quicklinks"_s,
            u"link"_s,
            50,
            QUrl(u"qrc:/qt/qml/Orv/TextExpansion/QuicklinksPane.qml"_s),
            {{u"model"_s, QVariant::fromValue<QObject*>(this)}}};
}
// recipe: end settingsPane

int QuicklinksPaneModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_store.links().size());
}

QVariant QuicklinksPaneModel::data(const QModelIndex& index, int role) const {
    // Also refuses a row past the end or an index of another model, which keeps the `at()` below
    // in range.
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

void QuicklinksPaneModel::add() {
    m_editing.add(Quicklink{QUuid::createUuid(), {}, {}, {}, u"link"_s});
    showEditor();
}

void QuicklinksPaneModel::edit(int row) {
    // The fields are refilled only when a row was opened; otherwise text typed in an open editor
    // would be lost.
    if (m_editing.editRow(m_store, row))
        showEditor();
}

void QuicklinksPaneModel::remove(int row) {
    InlineEditing<Quicklink>::removeRow(m_store, row);
}

void QuicklinksPaneModel::cancel() {
    m_editing.cancel();
    showEditor();
}

void QuicklinksPaneModel::save() {
    if (!m_editing.editing() || !canSave())
        return;
    // Starting from the stored entry keeps the id, by which the store finds the one to replace,
    // and the icon, which has no field here.
    Quicklink edited = *m_editing.editing();
    edited.name = m_name.trimmed();
    edited.keyword = m_keyword.trimmed().toLower();
    edited.urlTemplate = m_url.trimmed();
    m_editing.save(m_store, edited);
    // The editor is closed by now, so this empties the fields.
    showEditor();
}

// The space and scheme tests read the text untrimmed: "my link" is refused, and so is a URL with a
// leading blank. The scheme must be in lower case here.
bool QuicklinksPaneModel::canSave(const QString& name, const QString& keyword, const QString& url) {
    return !name.trimmed().isEmpty() && !keyword.trimmed().isEmpty() && !keyword.contains(u' ') &&
           (url.startsWith("http://"_L1) || url.startsWith("https://"_L1)) &&
           urlProblem(url).isEmpty();
}

QString QuicklinksPaneModel::urlProblem(const QString& url) {
    // A web scheme, then another right after it, with or without its
    // colon and slashes as they were typed or pasted.
    static const QRegularExpression doubledScheme(u"^\\s*(https?)://+(https?)(:|/)"_s,
                                                  QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = doubledScheme.match(url);
    if (!match.hasMatch())
        return {};
    return u"The URL starts with \u201c%1://\u201d twice; keep one"_s.arg(match.captured(1));
}

// With no editor open the default quicklink stands in, so all three fields become empty. They are
// set directly, not through the setters, so that the view hears of them once, together.
void QuicklinksPaneModel::showEditor() {
    const Quicklink shown = m_editing.editing().value_or(Quicklink{});
    m_name = shown.name;
    m_keyword = shown.keyword;
    m_url = shown.urlTemplate;
    editorMoved();
}

} // namespace Orv
