// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Logging/Logging.h"

namespace Orv {

Q_LOGGING_CATEGORY(lcStore, "orv.store")
Q_LOGGING_CATEGORY(lcSearch, "orv.search")
Q_LOGGING_CATEGORY(lcCommands, "orv.commands")
Q_LOGGING_CATEGORY(lcFormatting, "orv.formatting")

} // namespace Orv
