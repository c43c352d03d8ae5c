// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clipboard/Commands/CopyClipboardEntryCommand.h"

#include "Clipboard/Commands/ClipboardEntryContent.h"
#include "Clipboard/History/ClipboardStore.h"

#include <QUuid>

namespace Orv {

using namespace Qt::StringLiterals;

CopyClipboardEntryCommand::CopyClipboardEntryCommand(ClipboardStore& store, Clipboard& clipboard)
    : Command(CommandID(QStringLiteral("orv.clipboard.copy")))
    , m_store(store)
    , m_clipboard(clipboard) {}

QCoro::Task<> CopyClipboardEntryCommand::perform(std::optional<AnyCommandArgument> argument) {
    QCoro::Task<std::optional<QString>> running = performReportingFailure(std::move(argument));
    co_await running;
}

QCoro::Task<std::optional<QString>>
CopyClipboardEntryCommand::performReportingFailure(std::optional<AnyCommandArgument> argument) {
    const QUuid* id = commandArgument<QUuid>(argument);
    if (!id)
        co_return std::nullopt;
    std::optional<ClipboardEntry> entry = m_store.entry(*id);
    if (!entry)
        co_return std::nullopt;
    const bool isImage = entry->kind == ClipboardEntry::Kind::Image;
    // The clipboard and the store outlive the command, and the command the
    // registry that runs it.
    Clipboard& clipboard = m_clipboard;
    // Named, not temporaries of the co_await: g++ 12 destroys a temporary
    // argument there twice.
    const QPointer<ClipboardStore> store(&m_store);
    QCoro::Task<std::optional<ClipboardContent>> making = clipboardEntryContent(store, *entry);
    const std::optional<ClipboardContent> content = co_await making;
    if (!content)
        co_return isImage ? u"The image is no longer available"_s : u"Nothing to copy"_s;
    writeClipboard(clipboard, *content);
    co_return std::nullopt;
}

} // namespace Orv
