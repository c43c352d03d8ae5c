// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Calendar/Launcher/JoinNextMeetingResult.h"

#include "Core/Formatting/DateStyles.h"
#include "Core/Search/DefaultRowData.h"

using namespace Qt::StringLiterals;

namespace Orv {

// Offers the next meeting as a single row under a fixed id, with title, start time and link host
// worded once at construction. The link is kept as a QUrl, the type `OpenMeetingURLCommand` reads
// from its argument.
JoinNextMeetingResult::JoinNextMeetingResult(const NextMeetingSnapshot& meeting)
    : PersonalInfoRowResult(u"orv.calendar.joinNext"_s, u"Join Next Meeting"_s,
                            meeting.eventTitle + u" · "_s +
                                DateStyles::shortTime(meeting.startDate) + u" · "_s +
                                hostText(meeting.url),
                            ResultIcon::tile(u"video.fill"_s, TileTint::Green))
    , m_url(meeting.url) {}

QString JoinNextMeetingResult::hostText(const QUrl& url) {
    const QString host = url.host();
    return host.isEmpty() ? u"Meeting"_s : host;
}

QVariant JoinNextMeetingResult::rowData() const {
    return DefaultRowData::withBadge(u"Calendar"_s);
}

CommandInvocation JoinNextMeetingResult::primaryInvocation() const {
    return {"orv.calendar.openURL", AnyCommandArgument(m_url)};
}

QString JoinNextMeetingResult::primaryActionTitle() const {
    return u"Join Meeting"_s;
}

} // namespace Orv
