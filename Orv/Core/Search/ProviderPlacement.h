// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/ProviderSwitch.h"

#include <optional>
#include <utility>

namespace Orv {

/// The last tier a root search asks at once; later tiers start late.
inline constexpr int lastImmediateProviderTier = 2;

/// How a provider's search comes by its answer.
enum class ProviderAnswers {
    /// It may wait for a thread, a process, a file or a timer: in a late tier
    /// it is asked late.
    MayWait,
    /// From what it keeps in memory, on the turn it is asked (a rare refresh
    /// of what it keeps may wait): asked at once whatever its tier, and its
    /// list joins the publish of the lists merged before it.
    FromMemory,
};

/// Where a feature places its search provider, declared when it registers
/// it: the tier of a root search the provider answers in, the switch (if
/// any) that turns it off, and how it answers. Plain value.
///
/// Tiers are merged in ascending order; within a tier the larger priority
/// comes first. Tiers up to `lastImmediateProviderTier`, and providers that
/// answer from memory, are asked at once; the others after a short pause, so
/// that a quick answer is not held up by slow providers.
/// docs/architecture.md lists the tiers the built-in features declare.
struct ProviderPlacement {
    /// The tier of a provider that declares none: asked late, merged after
    /// every built-in feature but the slowest.
    static constexpr int defaultTier = 5;

    /// A provider in `placedTier`, with `placedSwitch` when it can be turned
    /// off.
    ProviderPlacement(int placedTier = defaultTier,
                      std::optional<ProviderSwitch> placedSwitch = std::nullopt,
                      ProviderAnswers placedAnswers = ProviderAnswers::MayWait)
        : tier(placedTier)
        , providerSwitch(std::move(placedSwitch))
        , answers(placedAnswers) {}

    /// See the type's description.
    int tier = defaultTier;
    /// The Extensions pane's switch; none: the provider is always on.
    std::optional<ProviderSwitch> providerSwitch;
    /// Whether a root search may ask it at once in a late tier.
    ProviderAnswers answers = ProviderAnswers::MayWait;

    friend bool operator==(const ProviderPlacement&, const ProviderPlacement&) = default;
};

} // namespace Orv
