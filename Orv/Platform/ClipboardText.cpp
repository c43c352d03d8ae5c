// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/ClipboardText.h"

namespace Orv::ClipboardText {

QCoro::Task<std::optional<QString>> read(Clipboard& clipboard, Clipboard::Selection selection,
                                         QStringList offered) {
    for (const QLatin1StringView target : targets) {
        if (!offered.contains(target))
            continue;
        const std::optional<QByteArray> bytes = co_await clipboard.data(selection, target);
        if (!bytes)
            co_return std::nullopt;
        co_return target == targets.back() ? QString::fromLatin1(*bytes)
                                           : QString::fromUtf8(*bytes);
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> read(Clipboard& clipboard, Clipboard::Selection selection) {
    const std::optional<QStringList> offered = co_await clipboard.targets(selection);
    if (!offered)
        co_return std::nullopt;
    co_return co_await read(clipboard, selection, *offered);
}

} // namespace Orv::ClipboardText
