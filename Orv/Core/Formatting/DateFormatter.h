// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

namespace Orv {

/// The date styles of `DateStyles`, in the default locale, behind one
/// interface: what builds rows takes one, so that another can be handed in
/// (a test counts how often rows format their dates). The styles are as
/// `DateStyles` describes them; a subclass may change any of them. Any
/// thread, as `DateStyles`.
class DateFormatter {
public:
    virtual ~DateFormatter() = default;

    /// `DateStyles::shortTime`.
    virtual QString shortTime(const QDateTime& date) const;
    /// `DateStyles::mediumDate`.
    virtual QString mediumDate(const QDateTime& date) const;
    /// `DateStyles::mediumDateShortTime`.
    virtual QString mediumDateShortTime(const QDateTime& date) const;

    /// The one the application formats with: `DateStyles` itself.
    static const DateFormatter& styles();
};

} // namespace Orv
