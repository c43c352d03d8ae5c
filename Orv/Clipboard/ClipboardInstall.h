// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/PasteServices.h"

#include <memory>

namespace Orv {

class ClipboardSearchProvider;
class ClipboardStore;
class Clock;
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
/// need `installClipboardViews`. The provider sits in tier 4 with the
/// Extensions switch "Clipboard History" and the hint "clipboard + Tab", and
/// gets the panel's search model once it exists. Answers the provider.
/// `store` and the services' references must outlive the registries. Main
/// thread only.
std::shared_ptr<ClipboardSearchProvider> installClipboard(ContributionRegistry& contributions,
                                                          CommandRegistry& commands,
                                                          ClipboardStore& store,
                                                          ClipboardCommandServices services);

/// Gives every panel engine the clipboard rows' `ClipboardViewServices`
/// over `store`, `commands` and `clock`, which must outlive the registry:
/// before the panel is made, which the mode itself installs after. Main
/// thread only.
void installClipboardViews(ContributionRegistry& contributions, ClipboardStore& store,
                           CommandRegistry& commands, Clock& clock);

} // namespace Orv
