// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/ProviderSwitch.h"
#include "Core/Search/SearchPlaceholderHint.h"

#include <memory>

namespace Orv {

class Clock;
class ContributionRegistry;
class PersonalInfoProvider;

/// Registers `provider` as the calendar, contacts and reminders each do: in
/// tier 4 of a root search with `providerSwitch` in the Extensions pane, the
/// placeholder hint `hint` (at `hintPosition`) used up by its mode, and the
/// panel's search model handed to it once there is one. Main thread.
void registerPersonalInfoProvider(ContributionRegistry& contributions,
                                  const std::shared_ptr<PersonalInfoProvider>& provider,
                                  ProviderSwitch providerSwitch, SearchPlaceholderHint hint,
                                  int hintPosition);

/// Gives every panel engine the rows' services over `clock`
/// (`PersonalInfoViewServices`), once however many of the three ask.
/// `clock` must outlive the registry. Main thread.
void registerPersonalInfoViews(ContributionRegistry& contributions, Clock& clock);

} // namespace Orv
