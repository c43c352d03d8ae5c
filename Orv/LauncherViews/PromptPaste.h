// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QIODevice;
class QMimeData;

namespace Orv {

/// What a paste into the multi-line prompt brings, tried in this order:
/// 1. image data, "image/png" before "image/tiff" (only the first of them
///    offered is looked at);
/// 2. the local files on it whose names end in an image suffix
///    (`imageSuffixes`), each read and decoded off the GUI thread, one at a
///    time, in order; a file that gives no image is skipped without a word;
/// 3. another image (`QMimeData::hasImage`), only when there is no text;
/// 4. its text, for the editor to offer as a pasted-text token.
/// Each image reaches `imagePasted` as PNG bytes. Every paste logs its
/// formats ("orv paste types: ") and how an image came ("orv paste: image
/// via …").
///
/// Clipboard contents come from any program: only regular files are read (a
/// FIFO named "x.png" would block a reader for ever), and an image whose
/// header promises more than `maxDecodedBytes` of pixels is refused like an
/// unreadable one. Main thread only.
class PromptPaste : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    /// What a paste came to.
    enum class Kind {
        /// Images, delivered through `imagePasted`; no text is inserted.
        Image,
        /// A text, for the editor to insert.
        Text,
        /// Nothing this knows: the editor's own paste decides.
        None,
    };

    /// The outcome of `read`.
    struct Outcome {
        Kind kind = Kind::None;
        /// The text of a `Text` paste.
        QString text;
    };

    /// The suffixes, lower-cased, of the files a paste takes as images.
    static const QStringList& imageSuffixes();
    /// The most decoded pixel memory (32-bit pixels) a pasted image may need.
    static constexpr qint64 maxDecodedBytes = qint64(256) * 1024 * 1024;

    explicit PromptPaste(QObject* parent = nullptr);

    /// Runs the paste steps over `data` (null: nothing); the images follow
    /// through `imagePasted`, in order.
    Outcome read(const QMimeData* data);

    /// `read` over the CLIPBOARD, for the editor: {kind: "image"},
    /// {kind: "text", text} or {kind: "none"}.
    Q_INVOKABLE QVariant readClipboard();
    /// `read` over the PRIMARY selection (X11's middle click), likewise;
    /// {kind: "none"} where there is no such selection.
    Q_INVOKABLE QVariant readSelection();
    /// Logs that the paste came from Ctrl+V, the paste key equivalent.
    Q_INVOKABLE void noteKeyEquivalent();

    /// `formats` as the first log line writes them: ["a", "b"].
    static QString formatList(const QStringList& formats);
    /// `image` as PNG bytes; empty for a null image. Any thread.
    static QByteArray encodePNG(const QImage& image);
    /// The image `device` holds as PNG bytes; empty when it holds none or one
    /// past `maxDecodedBytes`. Any thread.
    static QByteArray decodeToPNG(QIODevice& device);
    /// The image in the regular file `path` as PNG bytes; empty when it is
    /// not a regular file, cannot be read or holds no image within the
    /// bound. Any thread.
    static QByteArray readImageFile(const QString& path);

Q_SIGNALS:
    /// One pasted image, PNG-encoded.
    void imagePasted(const QByteArray& pngData);

private:
    /// One image on its way: made off the GUI thread, then logged (when
    /// `logLine` is set) and handed on.
    struct PendingImage {
        std::function<QByteArray()> makePNG;
        QString logLine;
    };
    /// Makes and hands on `images` one after the other, in order.
    QCoro::Task<> deliver(QList<PendingImage> images);
};

} // namespace Orv
