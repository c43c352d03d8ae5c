// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Clipboard.h"

#include <QCoro/QCoroTask>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace Orv::ClipboardText {

/// The text targets Orv reads, most preferred first; the last holds Latin-1,
/// the others UTF-8.
inline constexpr std::array<QLatin1StringView, 3> targets{
    QLatin1StringView("UTF8_STRING"), QLatin1StringView("text/plain;charset=utf-8"),
    QLatin1StringView("STRING")};

/// The first of `targets` that `offered` lists; none when it lists none.
std::optional<QLatin1StringView> offeredTarget(const QStringList& offered);

/// The text in `bytes` read from `target`: Latin-1 for the last of
/// `targets`, UTF-8 (invalid sequences as replacement characters) for the
/// others. Any thread: a long text is decoded off the main thread.
QString decode(QLatin1StringView target, const QByteArray& bytes);

/// The plain text `selection` holds, read from the first of `targets` that
/// `offered` lists, where `offered` is what the owner's TARGETS answered.
/// An empty text is a text. None when no text target is offered or its read
/// fails (the clipboard's reader logs why). Invalid UTF-8 reads with
/// replacement characters. Main thread; the read runs on the clipboard's
/// reader, bounded as its reads are.
QCoro::Task<std::optional<QString>> read(Clipboard& clipboard, Clipboard::Selection selection,
                                         QStringList offered);

/// The same after asking the owner for its targets first; none when there is
/// no owner or it does not answer.
QCoro::Task<std::optional<QString>> read(Clipboard& clipboard, Clipboard::Selection selection);

} // namespace Orv::ClipboardText
