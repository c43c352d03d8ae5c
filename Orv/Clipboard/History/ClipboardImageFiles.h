// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QString>
#include <QStringView>

#include <optional>

namespace Orv {

/// The image files of the clipboard history: their names, thumbnails and
/// full images. Pure functions; the readers run on any thread.
class ClipboardImageFiles {
public:
    /// How many mebibytes a thumbnail's decoding may allocate.
    static constexpr int thumbnailAllocationLimitMiB = 64;
    /// How many mebibytes a full image's decoding may allocate.
    static constexpr int fullImageAllocationLimitMiB = 256;

    /// A new file name: a random upper-case UUID followed by ".png".
    static QString newImageName();

    /// Whether `name` is a name `newImageName` can give (either case of the
    /// UUID). The history file is editable: any other name, such as
    /// "../x.png" or an absolute path, names no image of the history and is
    /// never read or removed.
    static bool isImageName(QStringView name);

    /// The file `name` names in `folder`; none when `folder` is empty or
    /// `name` fails `isImageName`.
    static std::optional<QString> imagePath(const QString& folder,
                                            const std::optional<QString>& name);

    /// Whether `bytes` begin with the PNG signature: what another program
    /// offers as "image/png" is only taken for a picture when they do.
    static bool isPng(QByteArrayView bytes);

    /// The image in `path` scaled to at most `maxPixelSize` on its longer
    /// side (never enlarged), its orientation applied; a null image when the
    /// file is missing or cannot be decoded, or when the whole picture, at
    /// four bytes a pixel, would take more than `thumbnailAllocationLimitMiB`.
    static QImage thumbnail(const QString& path, int maxPixelSize);

    /// The whole image in `path`, its orientation applied; a null image when
    /// it cannot be read within `fullImageAllocationLimitMiB`.
    static QImage fullImage(const QString& path);

    /// The bytes of the PNG file at `path`, as they are; none when it is
    /// missing, unreadable, larger than `fullImageAllocationLimitMiB` or does
    /// not begin with the PNG signature (the history file is editable).
    static std::optional<QByteArray> pngBytes(const QString& path);

    /// What `pngFromImageData` made of another program's image.
    struct Conversion {
        /// The picture as PNG; none when it was not made.
        std::optional<QByteArray> png;
        /// The header claimed more than `fullImageAllocationLimitMiB`.
        bool tooLarge = false;
    };

    /// `data`, an image of the MIME type `mimeType` ("image/jpeg" …), decoded
    /// and written as PNG, its orientation applied. The header's size must
    /// fit `fullImageAllocationLimitMiB` at four bytes a pixel.
    static Conversion pngFromImageData(const QByteArray& data, const QByteArray& mimeType);

    /// The memory an image takes for the thumbnail cache: four bytes a pixel,
    /// each side counted as at least 1; 0 for a null image.
    static qint64 imageCost(const QImage& image);
};

} // namespace Orv
