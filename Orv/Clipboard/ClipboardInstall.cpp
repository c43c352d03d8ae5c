// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clipboard/ClipboardInstall.h"

#include "Clipboard/Commands/ClipboardNoopCommand.h"
#include "Clipboard/Commands/CopyClipboardEntryCommand.h"
#include "Clipboard/Commands/DeleteClipboardEntryCommand.h"
#include "Clipboard/Commands/LoadMoreClipboardCommand.h"
#include "Clipboard/Commands/PasteClipboardEntryCommand.h"
#include "Clipboard/Commands/PinClipboardEntryCommand.h"
#include "Clipboard/Rows/ClipboardViewServices.h"
#include "Clipboard/Search/ClipboardSearchProvider.h"
#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"
#include "ViewKit/LauncherKitRows.h"

#include <QUrl>

namespace Orv {

using namespace Qt::StringLiterals;

// Wires one provider and six commands over the same store into the two registries, with the
// renderers for the rows. The closures and commands go on using what they are given after this
// call returns, so they hold references to long-lived objects or a share of the provider, not the
// local parameters. The search model closure and the caller each hold the provider strongly, while
// the load-more command holds it weakly.
std::shared_ptr<ClipboardSearchProvider> installClipboard(ContributionRegistry& contributions,
                                                          CommandRegistry& commands,
                                                          ClipboardStore& store,
                                                          ClipboardCommandServices services) {
    // The clock is captured as a reference of its own, because the services parameter ends with
    // this call and is moved from further down.
    contributions.registerEngineSetup(
        u"Clipboard"_s, [&store, &commands, &clock = services.clock](QQmlEngine& engine) {
            ClipboardViewServices::install(engine, store, commands, clock);
        });
    // Made before the hint, the search model closure and the load-more command, which all need it.
    auto provider = std::make_shared<ClipboardSearchProvider>(store);
    contributions.registerProvider(
        provider,
        ProviderPlacement{/*tier=*/4,
                          ProviderSwitch{u"Clipboard History"_s, u"Recent copies, pin & paste"_s,
                                         u"doc.on.clipboard"_s, /*position=*/20}});
    contributions.registerPlaceholderHint(
        {{u"clipboard"_s, u"clipboard + Tab"_s}, 60, provider->id()});
    // Loading more searches again.
    contributions.whenSearchModelAttached(
        [provider](SearchModel& model) { provider->setSearchModel(&model); });

    // Taken before the services are moved into the paste command, since the copy command still
    // needs the clipboard after that.
    Clipboard& clipboard = services.clipboard;
    commands.registerCommand(
        std::make_shared<PasteClipboardEntryCommand>(store, std::move(services)));
    commands.registerCommand(std::make_shared<CopyClipboardEntryCommand>(store, clipboard));
    commands.registerCommand(std::make_shared<PinClipboardEntryCommand>(store));
    commands.registerCommand(std::make_shared<DeleteClipboardEntryCommand>(store));
    // The shared pointer converts to the command's weak one, so registering the command does not
    // keep the provider alive.
    commands.registerCommand(std::make_shared<LoadMoreClipboardCommand>(provider));
    commands.registerCommand(std::make_shared<ClipboardNoopCommand>());
    contributions.registerRenderer(ClipboardSearchProvider::entryRendererKey,
                                   LauncherKitRows::modeEntry());
    contributions.registerRenderer(ClipboardSearchProvider::rowRendererKey,
                                   QUrl(u"qrc:/qt/qml/Orv/Clipboard/ClipboardRow.qml"_s),
                                   /*madeAhead=*/true);
    contributions.registerRenderer(ClipboardSearchProvider::loadMoreRendererKey,
                                   QUrl(u"qrc:/qt/qml/Orv/Clipboard/ClipboardLoadMoreRow.qml"_s));
    return provider;
}

} // namespace Orv
