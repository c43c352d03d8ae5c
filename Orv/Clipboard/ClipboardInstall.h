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

/// Installs the clipboard history's search: the rows' services for every
/// panel engine (`ClipboardViewServices` over `store`, `commands` and the
/// services' clock), the "orv.clipboard" provider over `store`, and the
/// commands "orv.clipboard.paste", "…copy", "…pin", "…delete", "…loadMore"
/// and "…noop", and the renderers of its three rows ("orvClipboardEntry",
/// "orvClipboardRow", "orvClipboardLoadMore"). The provider sits in tier 4
/// with the Extensions switch "Clipboard History" and the hint
/// "clipboard + Tab", and gets the panel's search model once it exists.
/// Answers the provider. `store` and the services' references must outlive
/// the registries. Main thread only.
std::shared_ptr<ClipboardSearchProvider> installClipboard(ContributionRegistry& contributions,
                                                          CommandRegistry& commands,
                                                          ClipboardStore& store,
                                                          ClipboardCommandServices services);

} // namespace Orv
