// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/FileIndexLogging.h"

namespace Orv {

Q_LOGGING_CATEGORY(lcFiles, "orv.files")

} // namespace Orv
