// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clipboard/History/ClipboardImageFiles.h"

#include "Clipboard/History/ClipboardFileName.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <algorithm>

namespace Orv {

namespace {

constexpr QStringView pngSuffix = u".png";
constexpr QByteArrayView pngSignature("\x89PNG\r\n\x1a\n");

} // namespace

QString ClipboardImageFiles::newImageName() {
    return ClipboardFileName::make(pngSuffix);
}

bool ClipboardImageFiles::isImageName(QStringView name) {
    return ClipboardFileName::isValid(name, pngSuffix);
}

std::optional<QString> ClipboardImageFiles::imagePath(const QString& folder,
                                                      const std::optional<QString>& name) {
    return ClipboardFileName::path(folder, name, pngSuffix);
}

bool ClipboardImageFiles::isPng(QByteArrayView bytes) {
    return bytes.startsWith(pngSignature);
}

QImage ClipboardImageFiles::thumbnail(const QString& path, int maxPixelSize) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(thumbnailAllocationLimitMiB);
    // Readers that decode at a smaller size (JPEG, PNG) never hold the whole
    // picture, so the allocation limit alone would not stop a small file
    // claiming a huge one from keeping a worker busy for minutes: the
    // header's size must fit the limit too. The others decode the whole
    // picture within the limit and scale it down.
    const QSize size = reader.size();
    if (size.isValid() &&
        qint64(size.width()) * size.height() * 4 > qint64(thumbnailAllocationLimitMiB) << 20)
        return QImage();
    if (size.isValid() && (size.width() > maxPixelSize || size.height() > maxPixelSize))
        reader.setScaledSize(
            size.scaled(maxPixelSize, maxPixelSize, Qt::KeepAspectRatio).expandedTo({1, 1}));
    QImage image;
    if (!reader.read(&image))
        return QImage();
    // A reader that cannot tell the size before decoding.
    if (image.width() > maxPixelSize || image.height() > maxPixelSize)
        image =
            image.scaled(maxPixelSize, maxPixelSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

QImage ClipboardImageFiles::fullImage(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(fullImageAllocationLimitMiB);
    QImage image;
    if (!reader.read(&image))
        return QImage();
    return image;
}

std::optional<QByteArray> ClipboardImageFiles::pngBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > qint64(fullImageAllocationLimitMiB) << 20)
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (!isPng(bytes))
        return std::nullopt;
    return bytes;
}

ClipboardImageFiles::Conversion ClipboardImageFiles::pngFromImageData(const QByteArray& data,
                                                                      const QByteArray& mimeType) {
    const QList<QByteArray> formats = QImageReader::imageFormatsForMimeType(mimeType);
    if (formats.isEmpty())
        return {};
    QBuffer input;
    input.setData(data);
    input.open(QIODevice::ReadOnly);
    QImageReader reader(&input, formats.constFirst());
    reader.setAutoTransform(true);
    reader.setAllocationLimit(fullImageAllocationLimitMiB);
    const QSize size = reader.size();
    if (size.isValid() &&
        qint64(size.width()) * size.height() * 4 > qint64(fullImageAllocationLimitMiB) << 20)
        return {std::nullopt, true};
    QImage image;
    if (!reader.read(&image))
        return {};
    QBuffer output;
    output.open(QIODevice::WriteOnly);
    if (!image.save(&output, "PNG"))
        return {};
    return {output.data(), false};
}

qint64 ClipboardImageFiles::imageCost(const QImage& image) {
    if (image.isNull())
        return 0;
    return qint64(std::max(1, image.width())) * std::max(1, image.height()) * 4;
}

} // namespace Orv
