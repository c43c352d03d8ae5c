// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/Command.h"

#include <memory>

namespace Orv {

class ClipboardSearchProvider;

/// "orv.clipboard.loadMore" ("Load More Clipboard Entries"): the Clipboard
/// mode lists 40 more entries and searches again. Holds the provider weakly
/// and does nothing once it is gone. Not listed. Main thread only.
class LoadMoreClipboardCommand final : public Command {
public:
    explicit LoadMoreClipboardCommand(std::weak_ptr<ClipboardSearchProvider> provider);

    /// "Load More Clipboard Entries".
    QString title() const override;
    /// False.
    bool showsInCommandList() const override;
    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;

private:
    std::weak_ptr<ClipboardSearchProvider> m_provider;
};

} // namespace Orv
