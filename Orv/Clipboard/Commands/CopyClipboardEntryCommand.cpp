// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clipboard/Commands/CopyClipboardEntryCommand.h"

#include "Clipboard/Commands/ClipboardEntryContent.h"
#include "Clipboard/History/ClipboardStore.h"

#include <QUuid>

namespace Orv {

CopyClipboardEntryCommand::CopyClipboardEntryCommand(ClipboardStore& store, Clipboard& clipboard)
    : Command(CommandID(QStringLiteral("orv.clipboard.copy")))
    , m_store(store)
    , m_clipboard(clipboard) {}

QCoro::Task<> CopyClipboardEntryCommand::perform(std::optional<AnyCommandArgument> argument) {
    const QUuid* id = commandArgument<QUuid>(argument);
    if (!id)
        co_return;
    std::optional<ClipboardEntry> entry = m_store.entry(*id);
    if (!entry)
        co_return;
    // The clipboard and the store outlive the command, and the command the
    // registry that runs it.
    Clipboard& clipboard = m_clipboard;
    // Named, not temporaries of the co_await: g++ 12 destroys a temporary
    // argument there twice.
    const QPointer<ClipboardStore> store(&m_store);
    QCoro::Task<std::optional<ClipboardContent>> making = clipboardEntryContent(store, *entry);
    const std::optional<ClipboardContent> content = co_await making;
    if (content)
        writeClipboard(clipboard, *content);
}

} // namespace Orv
