// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/PasteServices.h"

namespace Orv {

class CommandRegistry;
class ContributionRegistry;

// recipe: begin installHeader
/// Installs the faces, in this order: the "example.kaomoji" provider in
/// tier 3 with its switch in the Extensions pane, "example.kaomoji.paste"
/// pasting through `paste`, and FaceRow.qml of Orv.Kaomoji as the renderer
/// "exampleKaomojiFace". Needs no panel yet: `paste` reaches the one made
/// later. Main thread only.
void installFaces(ContributionRegistry& contributions, CommandRegistry& commands,
                  PasteServices paste);
// recipe: end installHeader

} // namespace Orv
