// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QImage>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace Orv {

/// What a paste into the multi-line prompt brings: an image (image data on
/// the clipboard, or the file URL of an image) or a text. An image is
/// encoded to PNG, or its file read, off the GUI thread and reported by
/// `imagePasted`. Main thread only.
class PromptPaste : public QObject {
    Q_OBJECT
    QML_ELEMENT

public:
    /// A reader of the application's clipboard.
    explicit PromptPaste(QObject* parent = nullptr);

    /// Looks at the clipboard: answers {kind: "image"} (the PNG bytes follow
    /// through `imagePasted`), {kind: "text", text} or {kind: "none"}.
    Q_INVOKABLE QVariant read();

    /// `image` as PNG bytes; empty for a null image. Any thread.
    static QByteArray encodePNG(const QImage& image);

Q_SIGNALS:
    /// The pasted image, PNG-encoded.
    void imagePasted(const QByteArray& pngData);

private:
    QCoro::Task<> deliver(QImage image, QString path);
};

} // namespace Orv
