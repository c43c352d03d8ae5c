// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <any>
#include <optional>
#include <type_traits>
#include <typeinfo>

namespace Orv {

/// The one value handed to a command, of whatever type the command and the
/// results that invoke it agree on (a QString, a QUuid, a QUrl, a process id,
/// a small record of the feature's own).
///
/// The value is an owned copy, which is why raw pointers are refused: the
/// command may run after whatever they point at is gone. Reading it back
/// checks the exact type; nothing converts, so a QString "123" is never read
/// as a number and an `int` is never read as a `qint64`. Plain value; used on
/// the main thread with the commands.
class AnyCommandArgument {
public:
    /// Wraps a copy of `value`.
    template <typename T>
    requires(!std::is_same_v<std::decay_t<T>, AnyCommandArgument> &&
             !std::is_pointer_v<std::decay_t<T>>) explicit AnyCommandArgument(T&& value)
        : m_value(std::forward<T>(value)) {}

    /// The value when it is exactly of type `T`, else null. The pointer lives
    /// as long as this argument.
    template <typename T>
    const T* get() const {
        return std::any_cast<T>(&m_value);
    }

    /// The type of the value held.
    const std::type_info& type() const { return m_value.type(); }

private:
    std::any m_value;
};

/// A command's argument read as exactly type `T`: null when the argument is
/// missing or holds another type, the two cases in which a command does
/// nothing.
template <typename T>
const T* commandArgument(const std::optional<AnyCommandArgument>& argument) {
    return argument ? argument->get<T>() : nullptr;
}

} // namespace Orv
