// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Launcher/ResultAction.h"
#include "Core/Search/ModePlaceholderHint.h"
#include "Core/Search/ProviderPlacement.h"
#include "Core/Search/SearchProvider.h"
#include "Core/Settings/SettingsPane.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QQmlEngine;

namespace Orv {

struct LauncherMode;
class ModeChrome;
class SearchModel;

/// What the features contribute to the launcher: their search providers, in
/// registration order, each with the placement its feature declares (tier
/// and Extensions switch); their custom row renderers by key; the
/// placeholder hints of their modes; the chrome their modes add to the
/// panel; their tabs of the settings panel; what they do with the panel's
/// search model once it exists; and what they put into the panel's QML
/// engine.
/// Nothing in Core or the settings names a feature: a feature describes
/// itself here from its install function.
///
/// A renderer is a QML component, named here by its URL; the result list
/// loads it for every result whose `rendererKey` names it. One instance for
/// the life of the application; nothing is ever removed. Main thread only.
class ContributionRegistry {
public:
    /// Called once with the panel's search model.
    using SearchModelHook = std::function<void(SearchModel& model)>;
    /// Readies the panel's QML engine before its first view loads.
    using EngineSetup = std::function<void(QQmlEngine& engine)>;

    /// Appends `provider`. A second provider with the same id is kept too.
    /// A null provider is ignored.
    void registerProvider(std::shared_ptr<SearchProvider> provider);
    /// Appends `provider` and places every provider under its id as
    /// `placement` says (see `placeProvider`). A null provider is ignored.
    void registerProvider(std::shared_ptr<SearchProvider> provider, ProviderPlacement placement);

    /// The providers in registration order.
    const QList<std::shared_ptr<SearchProvider>>& providers() const { return m_providers; }

    /// Places the providers under `providerID`, registered yet or not,
    /// replacing an earlier placement of that id.
    void placeProvider(const QString& providerID, ProviderPlacement placement);
    /// The placement of the providers under `providerID`; the default one
    /// (`ProviderPlacement::defaultTier`, no switch) when none was declared.
    ProviderPlacement placement(const QString& providerID) const;
    /// The ids whose placement has a switch, in the switches' order: by
    /// position, then by when they were first placed.
    QStringList switchedProviderIDs() const;

    /// Adds `hint` to the search field's placeholder hints; a hint with its
    /// id replaces the one registered before.
    void registerPlaceholderHint(ModePlaceholderHint hint);
    /// Every hint, by position, then by registration.
    QList<SearchPlaceholderHint> placeholderHints() const;
    /// The id of the hint that entering `mode` uses up: a hint of the mode's
    /// owner for the mode's own id, else one for every mode of its owner;
    /// none when the owner registered no hint.
    std::optional<QString> placeholderHintID(const LauncherMode& mode) const;

    /// Offers `chrome` for every mode of the provider `ownerProviderID`,
    /// replacing the one registered before. A null chrome is ignored.
    void registerModeChrome(const QString& ownerProviderID, std::shared_ptr<ModeChrome> chrome);
    /// The chrome of `mode`'s owner; null when it registered none.
    ModeChrome* modeChrome(const LauncherMode& mode) const;
    /// Adds `pane` to the settings panel's tabs; a pane with its id replaces
    /// the one registered before.
    void registerSettingsPane(SettingsPane pane);
    /// The settings panel's tabs, by position, then by registration.
    const QList<SettingsPane>& settingsPanes() const { return m_settingsPanes; }

    /// Calls `hook` with the panel's search model: at once when the panel
    /// has attached it, else once it does. For a provider whose commands
    /// search again, and for what follows the model's mode.
    void whenSearchModelAttached(SearchModelHook hook);
    /// The panel's search model is `model`, which calls every hook given so
    /// far and every one given later while `model` lives.
    void attachSearchModel(SearchModel& model);

    /// Stores `setup` under `key` (a feature's name), for every panel engine
    /// `prepareEngine` readies; a later setup under the same key replaces it
    /// in place, so the parts of one feature may each ask for the same one.
    void registerEngineSetup(const QString& key, EngineSetup setup);
    /// Runs every engine setup on `engine`, in registration order.
    void prepareEngine(QQmlEngine& engine) const;

    /// Stores the QML component at `component` as the renderer of rows whose
    /// renderer key is `key` (a single camel-case word such as
    /// "orvClipboardRow"); a later component under the same key replaces it.
    /// `madeAhead` asks the result list to make some rows of it in idle time
    /// before any is needed, from the list's first rows on (not at its
    /// load: a launch never used makes none), for a renderer whose rows come
    /// many at once (it must be `reusable`, see ResultList.qml).
    void registerRenderer(const QString& key, const QUrl& component, bool madeAhead = false);

    /// The renderer components by key.
    const QHash<QString, QUrl>& renderers() const { return m_renderers; }
    /// The components registered as made ahead, in registration order.
    const QList<QUrl>& renderersMadeAhead() const { return m_renderersMadeAhead; }

    /// Stores `actions` as those a feature's rows offer when selected, which
    /// the result list's rail draws in idle time after it loads (their
    /// titles, badges and symbols) and keeps until a selected row's actions
    /// come, so that the first row offering the same draws no chip anew. The
    /// rail draws one such set: a later call replaces it. Nothing runs them.
    void registerActionsAhead(QList<ResultAction> actions);
    /// The actions the rail draws ahead; empty for none.
    const QList<ResultAction>& actionsAhead() const { return m_actionsAhead; }

    /// The providers of a root search: all of them, largest priority first
    /// (equal priorities keep registration order), minus every provider
    /// whose id is in `disabledProviderIDs` (the settings' disabled set).
    QList<std::shared_ptr<SearchProvider>>
    activeProviders(const QSet<QString>& disabledProviderIDs) const;

private:
    QList<std::shared_ptr<SearchProvider>> m_providers;
    QHash<QString, ProviderPlacement> m_placements;
    // The placed ids in the order they were first placed.
    QStringList m_placedIDs;
    QList<ModePlaceholderHint> m_hints;
    QHash<QString, std::shared_ptr<ModeChrome>> m_modeChromes;
    QList<SettingsPane> m_settingsPanes;
    QList<SearchModelHook> m_searchModelHooks;
    QPointer<SearchModel> m_searchModel;
    QList<std::pair<QString, EngineSetup>> m_engineSetups;
    QHash<QString, QUrl> m_renderers;
    QList<QUrl> m_renderersMadeAhead;
    QList<ResultAction> m_actionsAhead;
};

} // namespace Orv
