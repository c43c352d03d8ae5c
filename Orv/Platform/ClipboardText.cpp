// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/ClipboardText.h"

namespace Orv::ClipboardText {

// Reads plain text in two steps: the owner's target list picks one target, then that target's
// bytes are fetched and decoded in the encoding it implies. The order of `targets` decides, not
// that of `offered`, so an owner that lists STRING before UTF8_STRING is still read as UTF-8.
std::optional<QLatin1StringView> offeredTarget(const QStringList& offered) {
    for (const QLatin1StringView target : targets) {
        if (offered.contains(target))
            return target;
    }
    return std::nullopt;
}

QString decode(QLatin1StringView target, const QByteArray& bytes) {
    // Latin-1 is recognised by position, so its target must stay last when `targets` changes.
    return target == targets.back() ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
}

QCoro::Task<std::optional<QString>> read(Clipboard& clipboard, Clipboard::Selection selection,
                                         QStringList offered) {
    const std::optional<QLatin1StringView> target = offeredTarget(offered);
    if (!target)
        co_return std::nullopt;
    const std::optional<QByteArray> bytes = co_await clipboard.data(selection, *target);
    if (!bytes)
        co_return std::nullopt;
    co_return decode(*target, *bytes);
}

QCoro::Task<std::optional<QString>> read(Clipboard& clipboard, Clipboard::Selection selection) {
    const std::optional<QStringList> offered = co_await clipboard.targets(selection);
    if (!offered)
        co_return std::nullopt;
    co_return co_await read(clipboard, selection, *offered);
}

} // namespace Orv::ClipboardText
