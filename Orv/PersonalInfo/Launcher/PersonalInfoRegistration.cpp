// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Launcher/PersonalInfoRegistration.h"

#include "Core/Search/ContributionRegistry.h"
#include "PersonalInfo/Launcher/PersonalInfoProvider.h"
#include "PersonalInfo/PersonalInfoViewServices.h"

namespace Orv {

using namespace Qt::StringLiterals;

// Connects a provider and the row services to the contribution registry. The provider goes in with
// its switch and a placeholder hint tied to its id, and a callback hands it the search model when
// one is attached. That callback shares ownership, so the provider lives at least as long as it
// does.
void registerPersonalInfoProvider(ContributionRegistry& contributions,
                                  const std::shared_ptr<PersonalInfoProvider>& provider,
                                  ProviderSwitch providerSwitch, SearchPlaceholderHint hint,
                                  int hintPosition) {
    contributions.registerProvider(provider, ProviderPlacement{4, std::move(providerSwitch)});
    contributions.registerPlaceholderHint({std::move(hint), hintPosition, provider->id()});
    // Its commands search again after a change.
    contributions.whenSearchModelAttached(
        [provider](SearchModel& model) { provider->setSearchModel(&model); });
}

void registerPersonalInfoViews(ContributionRegistry& contributions, Clock& clock) {
    // The callback refers to the clock itself, not to a copy.
    contributions.registerEngineSetup(u"PersonalInfo"_s, [&clock](QQmlEngine& engine) {
        PersonalInfoViewServices::install(engine, clock);
    });
}

} // namespace Orv
