// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/PasteServices.h"

#include <memory>

namespace Orv {

class ClipboardSearchProvider;
class ClipboardStore;
class CommandRegistry;
class ContributionRegistry;

/// What the clipboard commands write and paste with: the clipboard, the
/// paste keystroke, the clock of the pause after hiding and the panel-hide
/// closure.
using ClipboardCommandServices = PasteServices;

/// Installs the clipboard history's search: the "orv.clipboard" provider
/// over `store`, and the commands "orv.clipboard.paste", "…copy", "…pin",
/// "…delete", "…loadMore" and "…noop", and the renderers of its three rows
/// ("orvClipboardEntry", "orvClipboardRow", "orvClipboardLoadMore"), which
/// need `ClipboardViewServices` in the panel's engine. Answers the provider, which the
/// caller hands the search model once the panel exists. `store` and the
/// services' references must outlive the registries. Main thread only.
std::shared_ptr<ClipboardSearchProvider> registerClipboard(ContributionRegistry& contributions,
                                                           CommandRegistry& commands,
                                                           ClipboardStore& store,
                                                           ClipboardCommandServices services);

} // namespace Orv
