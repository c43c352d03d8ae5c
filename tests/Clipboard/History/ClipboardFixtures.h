// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Entries, history files and image files for the clipboard tests.

#include "Clipboard/History/ClipboardEntry.h"
#include "Clipboard/History/ClipboardHistoryCodec.h"
#include "StoreFiles.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>

#include <optional>

namespace Orv::Testing {

inline ClipboardEntry textEntry(const QString& text, const QDateTime& createdAt,
                                bool pinned = false) {
    return {QUuid::createUuid(), ClipboardEntry::Kind::Text, text, std::nullopt, createdAt, pinned};
}

inline ClipboardEntry fileEntry(const QString& path, const QDateTime& createdAt) {
    return {
        QUuid::createUuid(), ClipboardEntry::Kind::FileURL, path, std::nullopt, createdAt, false};
}

inline ClipboardEntry imageEntry(const QString& name, const QDateTime& createdAt,
                                 bool pinned = false) {
    return {
        QUuid::createUuid(), ClipboardEntry::Kind::Image, std::nullopt, name, createdAt, pinned};
}

/// Writes `entries` as a history file at `path`.
inline bool writeHistory(const QString& path, const ClipboardHistoryCodec::History& entries) {
    const std::optional<QByteArray> bytes =
        ClipboardHistoryCodec::write(entries, Json::Format::Pretty);
    return bytes && writeFileBytes(path, *bytes);
}

/// The history file at `path`, decoded; none when it is missing or refused.
inline std::optional<ClipboardHistoryCodec::History> readHistory(const QString& path) {
    const std::optional<QJsonValue> json = Json::parse(readFileBytes(path));
    return json ? ClipboardHistoryCodec::decode(*json) : std::nullopt;
}

/// A picture of `size` in `format` ("png", "jpeg"), a gradient so that
/// orientation shows.
inline QByteArray encodedImage(QSize size, const char* format) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(255 * x / size.width(), 255 * y / size.height(), 64));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.write(image);
    return bytes;
}

/// A JPEG of `size` as stored, whose EXIF orientation says "rotate 90° clockwise"
/// (orientation 6): it shows with width and height swapped.
inline QByteArray rotatedJpeg(QSize size) {
    const QByteArray jpeg = encodedImage(size, "jpeg");
    // APP1 "Exif": a big-endian TIFF header and one IFD with one entry, the
    // orientation (tag 0x0112, SHORT, count 1, value 6).
    const QByteArray exif =
        QByteArray("Exif\0\0", 6) + QByteArray("MM\0\x2a\0\0\0\x08", 8) + QByteArray("\0\x01", 2) +
        QByteArray("\x01\x12\0\x03\0\0\0\x01\0\x06\0\0", 12) + QByteArray("\0\0\0\0", 4);
    QByteArray segment("\xff\xe1", 2);
    const quint16 length = quint16(exif.size() + 2);
    segment.append(char(length >> 8)).append(char(length & 0xff)).append(exif);
    // After the start-of-image marker.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

/// A PNG whose header claims `width` × `height` pixels, with a tiny body.
inline QByteArray pngClaiming(quint32 width, quint32 height) {
    auto crc = [](const QByteArray& data) {
        quint32 c = 0xffffffffu;
        for (const char byte : data) {
            c ^= quint8(byte);
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
        }
        return c ^ 0xffffffffu;
    };
    auto chunk = [&](const QByteArray& type, const QByteArray& data) -> QByteArray {
        QByteArray out(4, '\0');
        qToBigEndian(quint32(data.size()), out.data());
        QByteArray sum(4, '\0');
        qToBigEndian(crc(type + data), sum.data());
        return out + type + data + sum;
    };
    QByteArray header(13, '\0');
    qToBigEndian(width, header.data());
    qToBigEndian(height, header.data() + 4);
    header[8] = 8; // bit depth
    header[9] = 6; // RGBA
    // An empty zlib stream: the body ends long before the pixels do.
    const QByteArray body("\x78\x9c\x03\x00\x00\x00\x00\x01", 8);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", body) +
           chunk("IEND", {});
}

} // namespace Orv::Testing
