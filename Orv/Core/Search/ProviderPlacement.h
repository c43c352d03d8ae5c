// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/ProviderSwitch.h"

#include <optional>
#include <utility>

namespace Orv {

/// The last tier a root search asks at once; later tiers start late.
inline constexpr int lastImmediateProviderTier = 2;

/// Where a feature places its search provider, declared when it registers
/// it: the tier of a root search the provider answers in, and the switch
/// (if any) that turns it off. Plain value.
///
/// Tiers are merged in ascending order; within a tier the larger priority
/// comes first. Tiers up to `lastImmediateProviderTier` are asked at once,
/// later ones after a short pause, so that a quick answer is not held up by
/// slow providers. docs/architecture.md lists the tiers the built-in
/// features declare.
struct ProviderPlacement {
    /// The tier of a provider that declares none: asked late, merged after
    /// every built-in feature but the slowest.
    static constexpr int defaultTier = 5;

    /// A provider in `placedTier`, with `placedSwitch` when it can be turned
    /// off.
    ProviderPlacement(int placedTier = defaultTier,
                      std::optional<ProviderSwitch> placedSwitch = std::nullopt)
        : tier(placedTier)
        , providerSwitch(std::move(placedSwitch)) {}

    /// See the type's description.
    int tier = defaultTier;
    /// The Extensions pane's switch; none: the provider is always on.
    std::optional<ProviderSwitch> providerSwitch;

    friend bool operator==(const ProviderPlacement&, const ProviderPlacement&) = default;
};

} // namespace Orv
