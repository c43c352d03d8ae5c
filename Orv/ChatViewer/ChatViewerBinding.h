// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>

namespace Orv {

/// The setter of a view helper's `workspace` or `service` property: points
/// `field` at `target`, drops every connection `owner` had to the one it
/// pointed at, and notifies `changed`. Returns whether it changed, so the
/// caller connects to the new one and updates. Main thread.
template <typename Owner, typename Target>
bool rebindTarget(Owner* owner, QPointer<Target>& field, Target* target, void (Owner::*changed)()) {
    if (field == target)
        return false;
    if (field)
        QObject::disconnect(field, nullptr, owner, nullptr);
    field = target;
    Q_EMIT(owner->*changed)();
    return true;
}

} // namespace Orv
