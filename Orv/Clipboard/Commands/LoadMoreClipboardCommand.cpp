// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clipboard/Commands/LoadMoreClipboardCommand.h"

#include "Clipboard/Search/ClipboardSearchProvider.h"

namespace Orv {

// Reaches the provider through a weak pointer on each run, so the registered command neither
// extends the provider's life nor calls a dead one.
LoadMoreClipboardCommand::LoadMoreClipboardCommand(std::weak_ptr<ClipboardSearchProvider> provider)
    : Command(CommandID(QStringLiteral("orv.clipboard.loadMore")))
    , m_provider(std::move(provider)) {}

QString LoadMoreClipboardCommand::title() const {
    return QStringLiteral("Load More Clipboard Entries");
}

bool LoadMoreClipboardCommand::showsInCommandList() const {
    return false;
}

QCoro::Task<> LoadMoreClipboardCommand::perform(std::optional<AnyCommandArgument>) {
    // The locked pointer holds the provider until loadMore has returned.
    if (const std::shared_ptr<ClipboardSearchProvider> provider = m_provider.lock())
        provider->loadMore();
    co_return;
}

} // namespace Orv
