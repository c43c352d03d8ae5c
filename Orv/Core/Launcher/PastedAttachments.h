// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Launcher/PastedAttachment.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace Orv {

/// What was pasted into the launcher's multi-line prompt beside the typed
/// text: long texts, which leave a token in the query, and images, each
/// kept in a private file whose path the prompt carries. In paste order.
///
/// The attachments and their token numbers outlive resets and mode changes;
/// only the search model's submit and the user remove them. An image's file
/// is deleted when the user removes it, never when it is sent (the command
/// may read it later): `PrivateTempFolder` clears the old ones.
///
/// `attachmentsChanged` notifies every assignment, `pasteCounterChanged`
/// only a change. Main thread only.
class PastedAttachments : public QObject {
    Q_OBJECT

public:
    /// A paste this long, in user-perceived characters, becomes a token.
    static constexpr qsizetype longPasteCharacters = 281;
    /// A paste of this many lines becomes a token.
    static constexpr qsizetype longPasteLines = 5;

    explicit PastedAttachments(QObject* parent = nullptr);

    /// The pasted texts and images, in paste order.
    const QList<PastedAttachment>& list() const { return m_attachments; }
    /// The attachment `id`; null for an unknown id.
    const PastedAttachment* find(const QUuid& id) const;

    /// The number of the latest pasted-text token; never goes back.
    int pasteCounter() const { return m_pasteCounter; }

    /// A pasted text of `longPasteCharacters` characters or more, or of
    /// `longPasteLines` lines or more, becomes an attachment: answers the
    /// token to insert in its place. A shorter text answers none and is
    /// pasted as it is. Characters are user-perceived; a CR LF line end is
    /// one character, not a line feed.
    std::optional<QString> registerText(const QString& text);

    /// Keeps a pasted image, given as PNG bytes, as an attachment backed by
    /// a private file; logs and keeps nothing when the file cannot be
    /// written.
    void registerImage(const QByteArray& pngData);

    /// Writes `pngData` to a new file "orv-paste-UUID.png" (mode 0600) in
    /// the private temporary folder; none when there are no bytes or the
    /// write failed.
    static std::optional<QUrl> writeTempPNG(const QByteArray& pngData);

    /// Removes the attachment `id`, deleting an image's file. The query is
    /// not this list's: the search model takes a text's token out of it. An
    /// unknown id changes nothing.
    void remove(const QUuid& id);

    /// Forgets every attachment; their files stay for the command they were
    /// sent to.
    void clear();

    /// The files of the image attachments, in attachment order.
    QList<QUrl> imageURLs() const;

    /// What a prompt sends for `query`: every pasted text put back in place
    /// of its token, trimmed, then one "[image: PATH]" line per image.
    QString expand(const QString& query) const;

Q_SIGNALS:
    /// `list` was assigned (also to an equal list).
    void attachmentsChanged();
    /// `pasteCounter` changed.
    void pasteCounterChanged();

private:
    void setAttachments(QList<PastedAttachment> attachments);

    QList<PastedAttachment> m_attachments;
    int m_pasteCounter = 0;
};

} // namespace Orv
