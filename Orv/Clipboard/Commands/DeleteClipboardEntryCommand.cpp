// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clipboard/Commands/DeleteClipboardEntryCommand.h"

#include "Clipboard/History/ClipboardStore.h"

#include <QUuid>

namespace Orv {

// Reads the argument as an id and passes it to the store, with nothing awaited; an argument of
// another type gives a null pointer and never reaches the store.
DeleteClipboardEntryCommand::DeleteClipboardEntryCommand(ClipboardStore& store)
    : Command(CommandID(QStringLiteral("orv.clipboard.delete")))
    , m_store(store) {}

QCoro::Task<> DeleteClipboardEntryCommand::perform(std::optional<AnyCommandArgument> argument) {
    if (const QUuid* id = commandArgument<QUuid>(argument))
        m_store.deleteEntry(*id);
    co_return;
}

} // namespace Orv
