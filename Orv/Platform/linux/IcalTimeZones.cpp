// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/IcalTimeZones.h"

#include <libical/ical.h>

namespace Orv {

// Keeps a table of time zones keyed by the exact bytes of their definition, so that byte-equal
// blocks share one zone. zoneFor() looks there first and adds what it has to make, known() only
// looks, and dropUnused() takes out the zones nobody else holds.
std::shared_ptr<icaltimezone> IcalTimeZones::zoneFor(icalcomponent* vtimezone,
                                                     QByteArrayView text) {
    if (!icalcomponent_get_first_property(vtimezone, ICAL_TZID_PROPERTY))
        return nullptr;
    QByteArray definition = text.toByteArray();
    if (definition.isEmpty()) {
        char* written = icalcomponent_as_ical_string_r(vtimezone);
        definition = QByteArray(written);
        icalmemory_free_buffer(written);
    }
    if (const auto found = m_zones.constFind(definition); found != m_zones.cend())
        return *found;
    icaltimezone* zone = icaltimezone_new();
    icalcomponent* copy = icalcomponent_new_clone(vtimezone);
    // The zone owns the copy only once it has taken it.
    if (!icaltimezone_set_component(zone, copy)) {
        icalcomponent_free(copy);
        icaltimezone_free(zone, 1);
        return nullptr;
    }
    // The 1 makes libical free the zone's struct along with its contents.
    std::shared_ptr<icaltimezone> shared(zone, [](icaltimezone* z) { icaltimezone_free(z, 1); });
    m_zones.insert(definition, shared);
    return shared;
}

std::shared_ptr<icaltimezone> IcalTimeZones::known(QByteArrayView text) const {
    if (text.isEmpty())
        return nullptr;
    return m_zones.value(text.toByteArray());
}

void IcalTimeZones::dropUnused() {
    // A count of 1 is the table's own pointer, so no caller still holds the zone.
    m_zones.removeIf([](auto entry) { return entry.value().use_count() == 1; });
}

} // namespace Orv
