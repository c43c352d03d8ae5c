// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Launcher/PastedAttachments.h"

#include "Core/Logging/Logging.h"
#include "Core/Matching/GraphemeBoundaries.h"
#include "Core/Observable/AssignIfChanged.h"
#include "Core/Storage/PrivateTempFolder.h"

#include <QFile>
#include <QStringList>

#include <algorithm>

namespace Orv {

using namespace Qt::StringLiterals;

// Keeps the pasted texts and images of a prompt and turns them back into text when it is sent.
// Registering a text yields a token for the query, while registering an image writes a file first
// and then records its path. `expand` later swaps the tokens for the full texts and lists the
// image files. Changes to the list are made on a copy and go through `setAttachments`, which emits
// the signal.
PastedAttachments::PastedAttachments(QObject* parent)
    : QObject(parent) {}

// The pointer leads into `m_attachments`, so it is good only until the list is next assigned.
const PastedAttachment* PastedAttachments::find(const QUuid& id) const {
    const auto found = std::find_if(m_attachments.cbegin(), m_attachments.cend(),
                                    [&](const PastedAttachment& a) { return a.id == id; });
    return found == m_attachments.cend() ? nullptr : &*found;
}

void PastedAttachments::setAttachments(QList<PastedAttachment> attachments) {
    m_attachments = std::move(attachments);
    Q_EMIT attachmentsChanged();
}

std::optional<QString> PastedAttachments::registerText(const QString& text) {
    const qsizetype lines = PastedAttachment::lineCount(text);
    // Counting characters walks the whole text: only needed when the lines
    // have not decided already.
    if (lines < longPasteLines && GraphemeBoundaries(text).count() < longPasteCharacters)
        return std::nullopt;
    // Raised before the token is built, so the first one is #1. Neither `remove` nor `clear`
    // lowers it, which keeps tokens distinct even when two pastes have the same line count;
    // `expand` finds a text by its token alone.
    assignIfChanged(this, m_pasteCounter, m_pasteCounter + 1,
                    &PastedAttachments::pasteCounterChanged);
    const QString token = u"[Pasted text #"_s + QString::number(m_pasteCounter) + u" +"_s +
                          QString::number(lines) + u" lines]"_s;
    QList<PastedAttachment> attachments = m_attachments;
    attachments.append({QUuid::createUuid(), PastedAttachment::Kind::Text, token, text, {}, {}});
    setAttachments(std::move(attachments));
    return token;
}

void PastedAttachments::registerImage(const QByteArray& pngData) {
    // The file comes first, so a failed write leaves the list unchanged and emits nothing.
    const std::optional<QUrl> url = writeTempPNG(pngData);
    if (!url) {
        qCWarning(lcSearch).noquote() << u"orv registerPastedImage: writeTempPNG failed"_s;
        return;
    }
    QList<PastedAttachment> attachments = m_attachments;
    attachments.append({QUuid::createUuid(), PastedAttachment::Kind::Image, {}, {}, pngData, *url});
    setAttachments(std::move(attachments));
    qCInfo(lcSearch).noquote() << u"orv registerPastedImage: stored, attachments="_s +
                                      QString::number(m_attachments.size());
}

std::optional<QUrl> PastedAttachments::writeTempPNG(const QByteArray& pngData) {
    if (pngData.isEmpty())
        return std::nullopt;
    const std::optional<QString> folder = PrivateTempFolder::ensure();
    if (!folder)
        return std::nullopt;
    QFile file(*folder + u'/' + PrivateTempFolder::newPastedImageName());
    // A new file only: never one that someone else put there first.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return std::nullopt;
    // QFile buffers its writes, so the flush is needed for an error such as a full disk to show up
    // here.
    const bool written = file.write(pngData) == pngData.size() && file.flush();
    file.close();
    if (!written || file.error() != QFileDevice::NoError) {
        // Drops the partly written file, which no attachment would refer to.
        file.remove();
        return std::nullopt;
    }
    return QUrl::fromLocalFile(file.fileName());
}

void PastedAttachments::remove(const QUuid& id) {
    const PastedAttachment* removed = find(id);
    if (!removed)
        return;
    // Done before the list is assigned, because `removed` points into the old list.
    if (removed->kind == PastedAttachment::Kind::Image)
        QFile::remove(removed->url.toLocalFile());
    QList<PastedAttachment> kept = m_attachments;
    kept.removeIf([&](const PastedAttachment& attachment) { return attachment.id == id; });
    setAttachments(std::move(kept));
}

void PastedAttachments::clear() {
    setAttachments({});
}

QList<QUrl> PastedAttachments::imageURLs() const {
    QList<QUrl> urls;
    for (const PastedAttachment& attachment : m_attachments) {
        if (attachment.kind == PastedAttachment::Kind::Image)
            urls.append(attachment.url);
    }
    return urls;
}

QString PastedAttachments::expand(const QString& query) const {
    QString text = query;
    for (const PastedAttachment& attachment : m_attachments) {
        // Replaces every occurrence of the token; if the user deleted it from the query, nothing
        // matches and that text is not sent.
        if (attachment.kind == PastedAttachment::Kind::Text)
            text.replace(attachment.token, attachment.full);
    }
    // Trimmed after the tokens are expanded, so blank space at the outer ends of a pasted text
    // goes too.
    text = text.trimmed();
    const QList<QUrl> images = imageURLs();
    if (images.isEmpty())
        return text;
    QStringList lines;
    for (const QUrl& image : images)
        lines.append(u"[image: "_s + image.toLocalFile() + u']');
    // A blank line sets the images apart from the text: "look" with one image gives "look", an
    // empty line, then "[image: PATH]". With no text the image lines stand alone.
    if (!text.isEmpty())
        text += u"\n\n"_s;
    return text + lines.join(u'\n');
}

} // namespace Orv
