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

namespace {

// The settings' own tabs over the faces of `context`; the features that own
// the others (Quicklinks at 50, Snippets at 60) register theirs.
void registerOwnPanes(ContributionRegistry& contributions, const SettingsContext& context) {
    // `component` is a file name within the module: "GeneralPane.qml" becomes
    // "qrc:/qt/qml/Orv/Settings/GeneralPane.qml".
    const auto pane = [](QString id, QString title, QString symbol, int position,
                         const QString& component, QVariantMap properties) {
        return SettingsPane{std::move(id),
                            std::move(title),
                            std::move(symbol),
                            position,
                            QUrl(u"qrc:/qt/qml/Orv/Settings/"_s + component),
                            std::move(properties)};
    };
    // Taking a `QObject*` makes the variants hold that one pointer type, whatever class the model
    // has. The variant does not own the model.
    const auto object = [](QObject* model) { return QVariant::fromValue(model); };
    // The map keys go with the component beside them: `rows` stands for the hotkey, alias or
    // permission rows depending on the pane, so renaming a key means changing that pane's QML as
    // well. The list is not const, so that its panes can be moved out.
    for (SettingsPane& each : QList<SettingsPane>{
             pane(u"general"_s, u"General"_s, u"gearshape"_s, 10, u"GeneralPane.qml"_s,
                  {{u"general"_s, object(context.general())}}),
             pane(u"hotkeys"_s, u"Hotkeys"_s, u"keyboard"_s, 20, u"HotkeysPane.qml"_s,
                  {{u"rows"_s, object(context.hotkeyRows())},
                   {u"translator"_s, object(context.keyCombos())},
                   {u"suspender"_s, object(context.hotkeySuspender())}}),
             pane(u"extensions"_s, u"Extensions"_s, u"puzzlepiece.extension"_s, 30,
                  u"ExtensionsPane.qml"_s, {{u"switches"_s, object(context.extensionSwitches())}}),
             pane(u"commands"_s, u"Commands"_s, u"command"_s, 40, u"CommandsPane.qml"_s,
                  {{u"rows"_s, object(context.aliasRows())}}),
             pane(u"permissions"_s, u"Permissions"_s, u"hand.raised"_s, 70,
                  u"PermissionsPane.qml"_s, {{u"rows"_s, object(context.permissionRows())}}),
         })
        contributions.registerSettingsPane(std::move(each));
}

} // namespace

std::shared_ptr<SettingsProvider> installSettings(ContributionRegistry& contributions,
                                                  CommandRegistry& commands,
                                                  SettingsServices services) {
    // The provider comes first, since the hint needs its id and the panes its context. `services`
    // is moved into the context and must not be used below.
    auto provider = std::make_shared<SettingsProvider>(
        std::make_unique<SettingsContext>(std::move(services), contributions));
    // Passed without a move, because the provider is still used below and returned.
    contributions.registerProvider(
        provider, ProviderPlacement{/*tier=*/4, std::nullopt, ProviderAnswers::FromMemory});
    // The id is taken from the provider rather than spelled out again, so the hint can't come to
    // name a different one.
    contributions.registerPlaceholderHint(
        {{u"settings"_s, u"settings + Tab"_s}, 80, provider->id()});
    // The panes get plain pointers to objects reached through the provider's context, so the
    // provider has to stay alive as long as the panes are in use.
    registerOwnPanes(contributions, provider->context());
    commands.registerCommand(std::make_shared<OpenSettingsCommand>());
    // Both renderer keys are the provider's own constants, so a renamed key stays the same here
    // and there.
    contributions.registerRenderer(SettingsProvider::entryRendererKey,
                                   LauncherKitRows::modeEntry());
    contributions.registerRenderer(SettingsProvider::panelRendererKey,
                                   QUrl(u"qrc:/qt/qml/Orv/Settings/SettingsPanelView.qml"_s));
    return provider;
}

} // namespace Orv
