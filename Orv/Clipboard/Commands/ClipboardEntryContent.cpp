// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clipboard/Commands/ClipboardEntryContent.h"

#include "Clipboard/ClipboardLogging.h"
#include "Clipboard/History/ClipboardStore.h"

namespace Orv {

using namespace Qt::StringLiterals;

// Text and files are answered from the entry itself, and an image goes through the store's
// asynchronous read. The entry is taken by value, so the coroutine's own copy lasts across that
// wait.
QCoro::Task<std::optional<ClipboardContent>> clipboardEntryContent(QPointer<ClipboardStore> store,
                                                                   ClipboardEntry entry) {
    switch (entry.kind) {
    case ClipboardEntry::Kind::Text:
        if (entry.text)
            co_return ClipboardContent::plainText(*entry.text);
        co_return std::nullopt;
    case ClipboardEntry::Kind::FileURL:
        if (entry.text)
            co_return ClipboardContent::file(*entry.text);
        co_return std::nullopt;
    case ClipboardEntry::Kind::Image:
        break;
    }
    // Tested only here, so a text or file entry can still be written after the store is gone.
    if (!store)
        co_return std::nullopt;
    std::optional<QByteArray> png = co_await store->loadImagePng(entry);
    if (!png) {
        qCWarning(lcClipboard).noquote()
            << u"orv: clipboard image file is gone or unreadable; nothing written"_s;
        co_return std::nullopt;
    }
    // The bytes are moved out, so a large image is not copied again.
    co_return ClipboardContent::imagePng(std::move(*png));
}

} // namespace Orv
