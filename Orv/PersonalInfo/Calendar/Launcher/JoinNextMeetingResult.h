// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PersonalInfo/Calendar/NextMeetingSnapshot.h"
#include "PersonalInfo/Launcher/PersonalInfoRowResult.h"

namespace Orv {

/// "Join Next Meeting": the meeting's title, start time and link host;
/// Return opens the link.
class JoinNextMeetingResult final : public PersonalInfoRowResult {
public:
    explicit JoinNextMeetingResult(const NextMeetingSnapshot& meeting);
    /// The default row's "Calendar" badge.
    QVariant rowData() const override;
    /// "orv.calendar.openURL" with the link (a QUrl).
    CommandInvocation primaryInvocation() const override;
    QString primaryActionTitle() const override;

    /// The link's host as written, or "Meeting" for a link without one.
    static QString hostText(const QUrl& url);

private:
    QUrl m_url;
};

} // namespace Orv
