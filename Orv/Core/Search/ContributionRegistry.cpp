// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Search/ContributionRegistry.h"

#include "Core/Launcher/LauncherMode.h"
#include "Core/Launcher/ModeChrome.h"
#include "Core/Search/SearchModel.h"

#include <algorithm>

namespace Orv {

namespace {

// Puts `entry` into `list`, kept by position, after every entry of the same
// or an earlier position, in place of the entry with its key.
template <typename Entry, typename Key>
void insertByPosition(QList<Entry>& list, Entry entry, Key key, int Entry::*position) {
    // The old entry leaves before the place is sought, so a replacement goes behind the others of
    // its position instead of keeping its old rank. Removing later would also invalidate `place`.
    list.removeIf([&](const Entry& registered) { return key(registered) == key(entry); });
    // The search needs a list sorted by position, which inserting only through here keeps. With
    // positions 10, 20, 20, 30 and a new 20, it stops at the 30, so the newcomer follows both
    // equals.
    const auto place = std::upper_bound(
        list.begin(), list.end(), entry.*position,
        [&](int value, const Entry& registered) { return value < registered.*position; });
    list.insert(place, std::move(entry));
}

} // namespace

void ContributionRegistry::registerProvider(std::shared_ptr<SearchProvider> provider) {
    if (provider)
        m_providers.append(std::move(provider));
}

void ContributionRegistry::registerProvider(std::shared_ptr<SearchProvider> provider,
                                            ProviderPlacement placement) {
    if (!provider)
        return;
    // The id must be read before the move below, which leaves `provider` null.
    placeProvider(provider->id(), std::move(placement));
    registerProvider(std::move(provider));
}

void ContributionRegistry::placeProvider(const QString& providerID, ProviderPlacement placement) {
    // An id is listed the first time only, so placing it again changes its placement but not its
    // rank among equal switch positions. The hash alone would lose that order.
    if (!m_placements.contains(providerID))
        m_placedIDs.append(providerID);
    m_placements.insert(providerID, std::move(placement));
}

ProviderPlacement ContributionRegistry::placement(const QString& providerID) const {
    // An id never placed gets a default-constructed placement: tier 5, no switch, may wait.
    return m_placements.value(providerID);
}

QStringList ContributionRegistry::switchedProviderIDs() const {
    QStringList switched;
    // Only ids with a switch pass, which the comparison below relies on when it dereferences
    // `providerSwitch`.
    std::copy_if(m_placedIDs.cbegin(), m_placedIDs.cend(), std::back_inserter(switched),
                 [&](const QString& id) { return m_placements.value(id).providerSwitch; });
    // The sort must be stable, as `m_placedIDs` gives the order of equal positions.
    std::stable_sort(switched.begin(), switched.end(), [&](const QString& a, const QString& b) {
        return m_placements.value(a).providerSwitch->position <
               m_placements.value(b).providerSwitch->position;
    });
    return switched;
}

void ContributionRegistry::registerPlaceholderHint(ModePlaceholderHint hint) {
    insertByPosition(
        m_hints, std::move(hint), [](const ModePlaceholderHint& each) { return each.hint.id; },
        &ModePlaceholderHint::position);
}

QList<SearchPlaceholderHint> ContributionRegistry::placeholderHints() const {
    QList<SearchPlaceholderHint> hints;
    hints.reserve(m_hints.size());
    for (const ModePlaceholderHint& registered : m_hints)
        hints.append(registered.hint);
    return hints;
}

std::optional<QString> ContributionRegistry::placeholderHintID(const LauncherMode& mode) const {
    // The fallback, held back until the loop has seen that no hint names this very mode.
    std::optional<QString> forEveryMode;
    for (const ModePlaceholderHint& registered : m_hints) {
        if (registered.ownerProviderID != mode.ownerProviderID)
            continue;
        // Ends the search even when a fallback was found earlier: with an owner-wide hint at
        // position 1 and one for this mode at position 2, the second is returned.
        if (registered.modeID == mode.id)
            return registered.hint.id;
        // The first owner-wide hint is kept, which is the one with the smallest position, since
        // `m_hints` is sorted.
        if (registered.modeID.isEmpty() && !forEveryMode)
            forEveryMode = registered.hint.id;
    }
    return forEveryMode;
}

void ContributionRegistry::registerModeChrome(const QString& ownerProviderID,
                                              std::shared_ptr<ModeChrome> chrome) {
    if (chrome)
        m_modeChromes.insert(ownerProviderID, std::move(chrome));
}

ModeChrome* ContributionRegistry::modeChrome(const LauncherMode& mode) const {
    // The registry keeps ownership: the pointer is borrowed, and registering another chrome for
    // the same owner may end its life.
    return m_modeChromes.value(mode.ownerProviderID).get();
}

void ContributionRegistry::registerSettingsPane(SettingsPane pane) {
    insertByPosition(
        m_settingsPanes, std::move(pane), [](const SettingsPane& each) { return each.id; },
        &SettingsPane::position);
}

void ContributionRegistry::whenSearchModelAttached(SearchModelHook hook) {
    if (!hook)
        return;
    // The QPointer turns null when the model is destroyed; a hook given after that waits for the
    // next attach.
    if (m_searchModel)
        hook(*m_searchModel);
    // Kept even when it has just run, so that a model attached later is handed to it too.
    m_searchModelHooks.append(std::move(hook));
}

void ContributionRegistry::attachSearchModel(SearchModel& model) {
    m_searchModel = &model;
    for (const SearchModelHook& hook : std::as_const(m_searchModelHooks))
        hook(model);
}

void ContributionRegistry::registerEngineSetup(const QString& key, EngineSetup setup) {
    // A list searched by key, not a hash, because `prepareEngine` runs the setups in the order
    // their keys were first registered.
    const auto registered = std::find_if(
        m_engineSetups.begin(), m_engineSetups.end(),
        [&](const std::pair<QString, EngineSetup>& entry) { return entry.first == key; });
    if (registered != m_engineSetups.end())
        registered->second = std::move(setup);
    else
        m_engineSetups.append({key, std::move(setup)});
}

void ContributionRegistry::prepareEngine(QQmlEngine& engine) const {
    for (const auto& [key, setup] : m_engineSetups) {
        // An empty setup can be stored and is passed over here, as calling an empty std::function
        // throws.
        if (setup)
            setup(engine);
    }
}

void ContributionRegistry::registerRenderer(const QString& key, const QUrl& component,
                                            bool madeAhead) {
    m_renderers.insert(key, component);
    // Several keys may name one component, which is still listed once.
    if (madeAhead && !m_renderersMadeAhead.contains(component))
        m_renderersMadeAhead.append(component);
}

void ContributionRegistry::registerActionsAhead(QList<ResultAction> actions) {
    m_actionsAhead = std::move(actions);
}

QList<std::shared_ptr<SearchProvider>>
ContributionRegistry::activeProviders(const QSet<QString>& disabledProviderIDs) const {
    QList<std::shared_ptr<SearchProvider>> active;
    // Filtering goes by id, so providers that share a disabled id all drop out.
    std::copy_if(
        m_providers.cbegin(), m_providers.cend(), std::back_inserter(active),
        [&](const auto& provider) { return !disabledProviderIDs.contains(provider->id()); });
    // Priorities 10, 50, 10 come out as 50, 10, 10, the two tens in registration order. Tiers play
    // no part here.
    std::stable_sort(active.begin(), active.end(),
                     [](const auto& a, const auto& b) { return a->priority() > b->priority(); });
    return active;
}

} // namespace Orv
