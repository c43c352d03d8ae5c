// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Logging/Logging.h"

namespace Orv {

Q_LOGGING_CATEGORY(lcStore, "orv.store")
// Its debug lines (the rows of each search) are on only by rule:
// QT_LOGGING_RULES="orv.search.debug=true".
Q_LOGGING_CATEGORY(lcSearch, "orv.search", QtInfoMsg)
Q_LOGGING_CATEGORY(lcCommands, "orv.commands")
Q_LOGGING_CATEGORY(lcFormatting, "orv.formatting")

} // namespace Orv
