// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings/SettingsInstall.h"

#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"
#include "Settings/Mode/OpenSettingsCommand.h"
#include "Settings/Mode/SettingsProvider.h"
#include "Settings/Panel/SettingsContext.h"
#include "ViewKit/LauncherKitRows.h"

#include <QUrl>

namespace Orv {

using namespace Qt::StringLiterals;

std::shared_ptr<SettingsProvider> installSettings(ContributionRegistry& contributions,
                                                  CommandRegistry& commands,
                                                  SettingsServices services) {
    auto provider = std::make_shared<SettingsProvider>(
        std::make_unique<SettingsContext>(std::move(services), contributions));
    contributions.registerProvider(
        provider, ProviderPlacement{/*tier=*/4, std::nullopt, ProviderAnswers::FromMemory});
    contributions.registerPlaceholderHint(
        {{u"settings"_s, u"settings + Tab"_s}, 80, provider->id()});
    commands.registerCommand(std::make_shared<OpenSettingsCommand>());
    contributions.registerRenderer(SettingsProvider::entryRendererKey,
                                   LauncherKitRows::modeEntry());
    contributions.registerRenderer(SettingsProvider::panelRendererKey,
                                   QUrl(u"qrc:/qt/qml/Orv/Settings/SettingsPanelView.qml"_s));
    return provider;
}

} // namespace Orv
