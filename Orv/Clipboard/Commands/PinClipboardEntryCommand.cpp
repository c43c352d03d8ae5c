// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clipboard/Commands/PinClipboardEntryCommand.h"

#include "Clipboard/History/ClipboardStore.h"

#include <QUuid>

namespace Orv {

// Reads the argument as an id and lets the store flip the pin, so running it twice restores the
// first state; another argument type gives null and is skipped.
PinClipboardEntryCommand::PinClipboardEntryCommand(ClipboardStore& store)
    : Command(CommandID(QStringLiteral("orv.clipboard.pin")))
    , m_store(store) {}

QCoro::Task<> PinClipboardEntryCommand::perform(std::optional<AnyCommandArgument> argument) {
    if (const QUuid* id = commandArgument<QUuid>(argument))
        m_store.togglePin(*id);
    co_return;
}

} // namespace Orv
