// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Launcher/ModeChrome.h"

namespace Orv {

// Out of line, so the class has one home for its vtable.
ModeChrome::~ModeChrome() = default;

} // namespace Orv
