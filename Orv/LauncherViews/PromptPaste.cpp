// SPDX-License-Identifier: GPL-3.0-or-later
#include "LauncherViews/PromptPaste.h"

#include <QBuffer>
#include <QClipboard>
#include <QCoro/QCoroFuture>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPointer>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

namespace Orv {

namespace {

// The first local file on the clipboard whose name says it is an image.
QString imageFile(const QMimeData& data) {
    if (!data.hasUrls())
        return {};
    const QMimeDatabase types;
    for (const QUrl& url : data.urls()) {
        if (url.isLocalFile() &&
            types.mimeTypeForFile(url.toLocalFile(), QMimeDatabase::MatchExtension)
                .name()
                .startsWith(QLatin1String("image/")))
            return url.toLocalFile();
    }
    return {};
}

} // namespace

PromptPaste::PromptPaste(QObject* parent)
    : QObject(parent) {}

QVariant PromptPaste::read() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return QVariantMap{{QStringLiteral("kind"), QStringLiteral("none")}};
    QImage image;
    if (data->hasImage())
        image = qvariant_cast<QImage>(data->imageData());
    const QString file = image.isNull() ? imageFile(*data) : QString();
    if (!image.isNull() || !file.isEmpty()) {
        deliver(image, file);
        return QVariantMap{{QStringLiteral("kind"), QStringLiteral("image")}};
    }
    if (data->hasText())
        return QVariantMap{{QStringLiteral("kind"), QStringLiteral("text")},
                           {QStringLiteral("text"), data->text()}};
    return QVariantMap{{QStringLiteral("kind"), QStringLiteral("none")}};
}

QByteArray PromptPaste::encodePNG(const QImage& image) {
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QCoro::Task<> PromptPaste::deliver(QImage image, QString path) {
    const QPointer<PromptPaste> self(this);
    QFuture<QByteArray> encoding = QtConcurrent::run([image, path] {
        if (!image.isNull())
            return encodePNG(image);
        QImageReader reader(path);
        reader.setAutoTransform(true);
        return encodePNG(reader.read());
    });
    const QByteArray png = co_await encoding;
    if (self && !png.isEmpty())
        Q_EMIT self->imagePasted(png);
}

} // namespace Orv
