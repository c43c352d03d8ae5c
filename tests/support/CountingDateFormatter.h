// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Formatting/DateFormatter.h"

namespace Orv::Testing {

/// The application's date styles, counting every date they word: a test
/// hands it to what builds rows and sees how often the rows' dates were
/// formatted.
class CountingDateFormatter final : public DateFormatter {
public:
    QString shortTime(const QDateTime& date) const override {
        ++m_calls;
        return DateFormatter::shortTime(date);
    }
    QString mediumDate(const QDateTime& date) const override {
        ++m_calls;
        return DateFormatter::mediumDate(date);
    }
    QString mediumDateShortTime(const QDateTime& date) const override {
        ++m_calls;
        return DateFormatter::mediumDateShortTime(date);
    }

    /// The dates worded so far, in any style.
    int calls() const { return m_calls; }

private:
    mutable int m_calls = 0;
};

} // namespace Orv::Testing
