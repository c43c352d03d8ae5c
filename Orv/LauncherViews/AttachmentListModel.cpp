// SPDX-License-Identifier: GPL-3.0-or-later
#include "LauncherViews/AttachmentListModel.h"

#include "LauncherViews/VariantLists.h"

namespace Orv {

namespace {

// Searches from `from` to the end and returns -1 when nothing matches, also when `from` is already
// past the end.
qsizetype indexOfId(const QList<PastedAttachment>& list, const QUuid& id, qsizetype from = 0) {
    for (qsizetype index = from; index < list.size(); ++index) {
        if (list.at(index).id == id)
            return index;
    }
    return -1;
}

} // namespace

AttachmentListModel::AttachmentListModel(QObject* parent)
    : QAbstractListModel(parent) {}

// Turns the old rows into the new list by single-row steps, so views see removals, moves and
// inserts instead of a reset. With distinct ids, rows A B C and a new list C A D go like this: B
// is removed, C moves from 1 to 0, A already fits at 1, and D is inserted at 2.
void AttachmentListModel::setAttachments(const QList<PastedAttachment>& attachments) {
    bool changed = false;
    // Rows whose attachment is gone, from the back so indexes hold.
    for (qsizetype row = m_rows.size() - 1; row >= 0; --row) {
        if (indexOfId(attachments, m_rows.at(row).id) < 0) {
            beginRemoveRows({}, int(row), int(row));
            m_rows.removeAt(row);
            endRemoveRows();
            changed = true;
        }
    }
    // Then, position by position, the attachment that belongs there.
    for (qsizetype position = 0; position < attachments.size(); ++position) {
        const PastedAttachment& wanted = attachments.at(position);
        // An attachment never changes after its paste: its id names it.
        if (position < m_rows.size() && m_rows.at(position).id == wanted.id)
            continue;
        // Rows before `position` are already final, so the search starts after it.
        const qsizetype existing = indexOfId(m_rows, wanted.id, position + 1);
        if (existing >= 0) {
            // The destination is the row to insert before. As `existing` is always greater than
            // `position`, the move goes up and needs no adjustment; a move down would need one
            // more.
            beginMoveRows({}, int(existing), int(existing), {}, int(position));
            m_rows.move(existing, position);
            endMoveRows();
        } else {
            beginInsertRows({}, int(position), int(position));
            m_rows.insert(position, wanted);
            endInsertRows();
        }
        changed = true;
    }
    // Sent once, after the last step, so listeners read the finished list; an identical list sends
    // nothing.
    if (changed)
        Q_EMIT attachmentsChanged();
}

QVariantList AttachmentListModel::attachmentValues() const {
    return toVariantList(m_rows);
}

void AttachmentListModel::setAttachmentValues(const QVariantList& values) {
    setAttachments(fromVariantList<PastedAttachment>(values));
}

int AttachmentListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant AttachmentListModel::data(const QModelIndex& index, int role) const {
    // Refuses invalid, foreign and out-of-range indexes before the row is read.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const PastedAttachment& attachment = m_rows.at(index.row());
    switch (role) {
    case AttachmentRole:
        return QVariant::fromValue(attachment);
    case AttachmentIdRole:
        return attachment.id.toString(QUuid::WithoutBraces);
    case KindRole:
        return attachment.kindName();
    case LineCountRole:
        // Counted from the full text at each read, not cached.
        return int(PastedAttachment::lineCount(attachment.full));
    case ImageUrlRole:
        return attachment.url;
    default:
        return {};
    }
}

QHash<int, QByteArray> AttachmentListModel::roleNames() const {
    return {{AttachmentRole, "attachment"},
            {AttachmentIdRole, "attachmentId"},
            {KindRole, "kind"},
            {LineCountRole, "lineCount"},
            {ImageUrlRole, "imageUrl"}};
}

} // namespace Orv
