// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringView>
#include <QUrl>
#include <QUuid>

namespace Orv {

/// A long text or an image pasted into a multi-line prompt, kept beside the
/// query and sent with it.
///
/// A text leaves `token` in the query in place of `full`; an image is kept as
/// its PNG bytes and a private file copy at `url`, whose path the prompt
/// carries. Plain value; main thread. A gadget for the views
/// (`pastedAttachment`); the bytes stay in C++.
struct PastedAttachment {
    Q_GADGET
    /// See `id`.
    Q_PROPERTY(QUuid id MEMBER id)
    /// "text" or "image".
    Q_PROPERTY(QString kind READ kindName)
    /// See `token`.
    Q_PROPERTY(QString token MEMBER token)
    /// See `full`.
    Q_PROPERTY(QString full MEMBER full)
    /// See `url`.
    Q_PROPERTY(QUrl url MEMBER url)

public:
    /// What was pasted.
    enum class Kind {
        /// A long text: `token` and `full` are set.
        Text,
        /// An image: `pngData` and `url` are set.
        Image,
    };

    /// New for every attachment.
    QUuid id;
    /// Text or image.
    Kind kind = Kind::Text;
    /// The text that stands for the paste in the query, such as
    /// "[Pasted text #1 +12 lines]".
    QString token;
    /// The whole pasted text.
    QString full;
    /// The pasted image, PNG-encoded.
    QByteArray pngData;
    /// The file holding `pngData`.
    QUrl url;

    /// The lines of a pasted text: 1 plus its line feeds. A CR LF line end
    /// is one character that is not a line feed, so it starts no line.
    static qsizetype lineCount(QStringView text);

    /// "text" or "image", as views name the kind.
    QString kindName() const;
};

} // namespace Orv
