// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Launcher/KeptRows.h"

#include "Core/Async/Clock.h"

#include <QTimeZone>

namespace Orv {

// Reads everything afresh, so a context taken after local midnight differs from the one before.
RowTextContext RowTextContext::current(const Clock& clock) {
    return {QLocale(), clock.now().toLocalTime().date(), QTimeZone::systemTimeZoneId()};
}

} // namespace Orv
