// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>

#include <memory>

typedef struct icalcomponent_impl icalcomponent;
typedef struct _icaltimezone icaltimezone;

namespace Orv {

/// The time zones the calendar files define, each made once: files synced
/// from one server repeat the same VTIMEZONE block, and a zone works out its
/// changes of offset the first time it converts a time, so sharing one zone
/// per definition keeps that work to once per zone. Touched by one thread only.
class IcalTimeZones {
public:
    /// The zone `vtimezone` defines; null when it defines none (no TZID).
    /// `text` is the block as the file writes it, when known: it names the
    /// definition without writing the component out again.
    std::shared_ptr<icaltimezone> zoneFor(icalcomponent* vtimezone, QByteArrayView text = {});

    /// The zone already made from the block `text`, if any.
    std::shared_ptr<icaltimezone> known(QByteArrayView text) const;

    /// Forgets the zones no parsed file holds any more.
    void dropUnused();

private:
    QHash<QByteArray, std::shared_ptr<icaltimezone>> m_zones;
};

} // namespace Orv
