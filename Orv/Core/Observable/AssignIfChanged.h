// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#include <utility>

namespace Orv {

/// The setter every observable property of Orv goes through: stores `value`
/// in `field` and emits `owner->*changed()` only when it differs from what
/// `field` held, so writing an equal value redraws nothing. Lists that must
/// notify on every write do not use it. Returns whether the value changed.
/// Called on the owner's thread.
template <typename Owner, typename Field, typename Value>
bool assignIfChanged(Owner* owner, Field& field, Value&& value, void (Owner::*changed)()) {
    if (field == value)
        return false;
    field = std::forward<Value>(value);
    Q_EMIT(owner->*changed)();
    return true;
}

} // namespace Orv
