// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Settings/SettingsRecord.h"

namespace Orv {

const SettingsRecord& SettingsRecord::defaults() {
    // Built once, on the first call, from the header's member initialisers; thread-safe.
    static const SettingsRecord record;
    return record;
}

} // namespace Orv
