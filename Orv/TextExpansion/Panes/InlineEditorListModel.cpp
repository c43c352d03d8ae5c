// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextExpansion/Panes/InlineEditorListModel.h"

namespace Orv {

// Carries the change signals shared by the inline-edited lists, whose rows, fields and editing
// steps come from the subclass.
InlineEditorListModel::InlineEditorListModel(int editingRole, QObject* parent)
    : QAbstractListModel(parent)
    , m_editingRole(editingRole) {}

void InlineEditorListModel::reloadRows() {
    beginResetModel();
    endResetModel();
    Q_EMIT countChanged();
}

void InlineEditorListModel::setField(QString& field, const QString& value) {
    if (field == value)
        return;
    field = value;
    Q_EMIT fieldsChanged();
}

void InlineEditorListModel::editorMoved() {
    Q_EMIT fieldsChanged();
    Q_EMIT editorChanged();
    // An empty list has no valid first index. The row edited before is not remembered, so the
    // whole range is announced.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {m_editingRole});
}

} // namespace Orv
