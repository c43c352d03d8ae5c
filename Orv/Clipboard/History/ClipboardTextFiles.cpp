// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clipboard/History/ClipboardTextFiles.h"

#include "Clipboard/History/ClipboardFileName.h"

#include <QFile>

#include <algorithm>

namespace Orv {

namespace {

constexpr QStringView textSuffix = u".txt";

} // namespace

QString ClipboardTextFiles::preview(const QString& text) {
    qsizetype length = std::min(text.size(), previewLength);
    if (length < text.size() && length > 0 && text.at(length - 1).isHighSurrogate())
        --length;
    return text.first(length);
}

QString ClipboardTextFiles::newTextName() {
    return ClipboardFileName::make(textSuffix);
}

bool ClipboardTextFiles::isTextName(QStringView name) {
    return ClipboardFileName::isValid(name, textSuffix);
}

std::optional<QString> ClipboardTextFiles::textPath(const QString& folder,
                                                    const std::optional<QString>& name) {
    return ClipboardFileName::path(folder, name, textSuffix);
}

ClipboardTextFiles::Read ClipboardTextFiles::read(const QString& path) {
    QFile file(path);
    if (!file.exists())
        return {std::nullopt, 0, true};
    if (!file.open(QIODevice::ReadOnly) || file.size() > readLimit)
        return {std::nullopt, file.size(), false};
    // Sized by the file, not the limit: a read of the limit reserves all of
    // it, and the history's long texts are read together at start-up.
    const qint64 size = file.size();
    QByteArray bytes = file.read(size + 1);
    // A file that grew since its size was read: the rest, still bounded.
    if (bytes.size() > size)
        bytes += file.read(readLimit + 1 - bytes.size());
    if (bytes.size() > readLimit)
        return {std::nullopt, bytes.size(), false};
    return {QString::fromUtf8(bytes), bytes.size(), false};
}

qint64 ClipboardTextFiles::utf8Size(QStringView text) {
    qint64 size = 0;
    const qsizetype length = text.size();
    const char16_t* units = text.utf16();
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t unit = units[i];
        if (unit < 0x80) {
            size += 1;
        } else if (unit < 0x800) {
            size += 2;
        } else if (QChar::isHighSurrogate(unit) && i + 1 < length &&
                   QChar::isLowSurrogate(units[i + 1])) {
            size += 4;
            ++i;
        } else {
            // A lone surrogate is written as a replacement character.
            size += 3;
        }
    }
    return size;
}

} // namespace Orv
