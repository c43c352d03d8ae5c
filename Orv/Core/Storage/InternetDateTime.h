// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QDateTime>
#include <QStringView>

#include <optional>

namespace Orv {

/// Reads internet date-times strictly: "YYYY-MM-DDTHH:MM:SS", a fraction of a
/// second when asked for, and "Z" or an offset "+HH:MM" / "-HH:MM". Nothing
/// else is accepted: no lower-case "t" or "z", no space for "T", no missing
/// seconds or zone, no leap second, no out-of-range field, nothing before or
/// after. Qt's own date parsers accept more than that, so files written by
/// other programs would read differently. Pure functions; any thread.
class InternetDateTime {
public:
    /// Whether a fraction of a second ("." and one or more digits) must
    /// follow the seconds, or must not.
    enum class Fraction {
        Required,  ///< "2026-03-01T10:00:00.5Z"; "2026-03-01T10:00:00Z" is refused.
        Forbidden, ///< "2026-03-01T10:00:00Z"; a fraction is refused.
    };

    /// The instant `text` names, in UTC, with milliseconds (further digits of
    /// the fraction are dropped); none when `text` is not of the form above.
    static std::optional<QDateTime> parse(QStringView text, Fraction fraction);

    /// `parse` over the UTF-8 (or ASCII) bytes of a date-time.
    static std::optional<QDateTime> parse(QByteArrayView text, Fraction fraction);
};

} // namespace Orv
