// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A feature that neither Core, the settings nor the application names: the
// tide tables. It describes itself the way docs/architecture.md's recipe A
// has a new feature do it: its install function registers the provider with
// its placement (tier 1, a switch in the Extensions pane), the placeholder
// hint of its mode, the command its row runs, what it does with the panel's
// search model, what its rows need in the panel's engine and its tab of the
// settings panel. The program would add one line, the install call.

#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"
#include "SearchFakes.h"

#include <QObject>
#include <QStringList>
#include <QUrl>

namespace Orv::Testing {

/// Answers every search at once with its one row, "tides.next".
class TidesProvider final : public SearchProvider {
public:
    static constexpr QLatin1String providerID{"test.tides"};

    explicit TidesProvider(QStringList* askLog)
        : m_askLog(askLog) {
        station.setObjectName(QStringLiteral("Brest"));
    }

    QString id() const override { return providerID; }
    int priority() const override { return 10; }
    QCoro::Task<SearchResultList> search(SearchQuery) override {
        if (m_askLog)
            m_askLog->append(providerID);
        co_return fixedResults({QStringLiteral("tides.next")});
    }

    /// The model the panel attached; null before.
    SearchModel* searchModel = nullptr;
    /// The panel engines readied for its rows.
    QList<QQmlEngine*> preparedEngines;
    /// What its settings pane shows, by its object name.
    QObject station;

private:
    QStringList* m_askLog;
};

/// Installs the tide tables; their provider writes its id to `askLog` when
/// asked.
inline std::shared_ptr<TidesProvider> installTides(ContributionRegistry& contributions,
                                                   CommandRegistry& commands,
                                                   QStringList* askLog = nullptr) {
    using namespace Qt::StringLiterals;
    auto provider = std::make_shared<TidesProvider>(askLog);
    contributions.registerProvider(
        provider, ProviderPlacement{1, ProviderSwitch{u"Tides"_s, u"High and low water"_s,
                                                      u"water.waves"_s, 15}});
    commands.registerCommand(std::make_shared<RecordingCommand>(CommandID(u"test.tides.open"_s)));
    // recipe: begin moreRegistrations
    contributions.registerPlaceholderHint({{u"tides"_s, u"tides + Tab"_s}, 35, provider->id()});
    contributions.whenSearchModelAttached(
        [provider](SearchModel& model) { provider->searchModel = &model; });
    contributions.registerEngineSetup(
        u"Tides"_s, [provider](QQmlEngine& engine) { provider->preparedEngines << &engine; });
    // recipe: end moreRegistrations
    contributions.registerSettingsPane(
        {u"tides"_s,
         u"Tides"_s,
         u"water.waves"_s,
         45,
         QUrl::fromLocalFile(qEnvironmentVariable("ORV_SOURCE_DIR") +
                             u"/tests/Settings/Extensions/TidesPane.qml"_s),
         {{u"station"_s, QVariant::fromValue(&provider->station)}}});
    return provider;
}

} // namespace Orv::Testing
