// SPDX-License-Identifier: GPL-3.0-or-later
#include "Kaomoji/Faces/FacesInstall.h"

#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"
#include "Kaomoji/Faces/FacesProvider.h"
#include "Kaomoji/Faces/PasteFaceCommand.h"

#include <QUrl>

namespace Orv {

using namespace Qt::StringLiterals;

// recipe: begin install
void installFaces(ContributionRegistry& contributions, CommandRegistry& commands,
                  PasteServices paste) {
    // FromMemory fits because FacesProvider::search reads a static table and awaits nothing.
    contributions.registerProvider(
        std::make_shared<FacesProvider>(),
        ProviderPlacement{/*tier=*/3,
                          ProviderSwitch{u"Kaomoji"_s, u"Paste faces made of text"_s,
                                         u"face.smiling"_s, /*position=*/115},
                          ProviderAnswers::FromMemory});
    // Moves `paste` into the command, so it must not be used below this line.
    commands.registerCommand(std::make_shared<PasteFaceCommand>(std::move(paste)));
    // The key has to equal what FaceResult::rendererKey returns, as that string is the only link
    // between a result and this QML file.
    contributions.registerRenderer(u"exampleKaomojiFace"_s,
                                   QUrl(u"qrc:/qt/qml/Orv/Kaomoji/FaceRow.qml"_s));
}
// recipe: end install

} // namespace Orv
