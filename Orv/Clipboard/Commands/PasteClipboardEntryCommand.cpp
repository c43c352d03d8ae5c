// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clipboard/Commands/PasteClipboardEntryCommand.h"

#include "Clipboard/Commands/ClipboardEntryContent.h"
#include "Clipboard/History/ClipboardStore.h"

#include <QUuid>

namespace Orv {

// Looks the entry up first, so a bad argument or unknown id ends before the panel is hidden. It
// then hands the paste sequence a closure that makes the content on demand.
PasteClipboardEntryCommand::PasteClipboardEntryCommand(ClipboardStore& store,
                                                       PasteServices services)
    : Command(CommandID(QStringLiteral("orv.clipboard.paste")))
    , m_store(store)
    , m_services(std::move(services)) {}

QCoro::Task<> PasteClipboardEntryCommand::perform(std::optional<AnyCommandArgument> argument) {
    const QUuid* id = commandArgument<QUuid>(argument);
    if (!id)
        co_return;
    std::optional<ClipboardEntry> entry = m_store.entry(*id);
    if (!entry)
        co_return;
    // Named, not temporaries of the co_await: g++ 12 destroys a temporary
    // argument there twice.
    PasteContentSource content = [store = QPointer<ClipboardStore>(&m_store), entry = *entry] {
        // The closure has its own copy of the entry, so deleting it from the history meanwhile
        // does not change a text being pasted.
        return clipboardEntryContent(store, entry);
    };
    QCoro::Task<> pasting = pasteAfterHiding(m_services, std::move(content));
    co_await pasting;
}

} // namespace Orv
