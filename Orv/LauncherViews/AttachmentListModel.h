// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Launcher/PastedAttachment.h"

#include <QAbstractListModel>
#include <QList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace Orv {

/// The pasted attachments as rows keyed by attachment id: a new list removes
/// the rows of attachments that are gone and inserts rows for new ones, so
/// the chips that stay keep their delegates (and their hover state), and two
/// attachments of the same text are two rows. Main thread only.
class AttachmentListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT

    /// The attachments, a list of `pastedAttachment`, in paste order.
    Q_PROPERTY(QVariantList attachments READ attachmentValues WRITE setAttachmentValues NOTIFY
                   attachmentsChanged)

public:
    /// The roles of a row.
    enum Role {
        AttachmentRole = Qt::UserRole + 1, ///< "attachment": the `pastedAttachment`
        AttachmentIdRole,                  ///< "attachmentId": its id as text
        KindRole,                          ///< "kind": "text" or "image"
        LineCountRole,                     ///< "lineCount": a text's lines
        ImageUrlRole,                      ///< "imageUrl": an image's file
    };

    /// An empty list.
    explicit AttachmentListModel(QObject* parent = nullptr);

    /// The rows' attachments.
    const QList<PastedAttachment>& attachments() const { return m_rows; }
    /// Makes the rows those of `attachments`, keyed by id.
    void setAttachments(const QList<PastedAttachment>& attachments);
    /// See the property.
    QVariantList attachmentValues() const;
    /// See the property; entries that are not attachments are skipped.
    void setAttachmentValues(const QVariantList& values);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    /// See the property.
    void attachmentsChanged();

private:
    QList<PastedAttachment> m_rows;
};

} // namespace Orv
