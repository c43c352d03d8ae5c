/*
 * Hands out one shared, default-constructed settings record, created on the first call.
 */
#include "Core/SettingsRecord.h"

namespace Orv {

const SettingsRecord& SettingsRecord::defaults() {
    static const SettingsRecord record;
    return record;
}

} // namespace Orv
