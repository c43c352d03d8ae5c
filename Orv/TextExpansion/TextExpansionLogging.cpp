// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextExpansion/TextExpansionLogging.h"

namespace Orv {

// Defines the two logging categories, which filter rules select by name.
Q_LOGGING_CATEGORY(lcTextExpansion, "orv.textExpansion")
Q_LOGGING_CATEGORY(lcExpander, "orv.expander")

} // namespace Orv
