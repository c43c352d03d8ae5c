// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Calendar/Launcher/EventResult.h"

#include "PersonalInfo/Calendar/Launcher/EventTexts.h"

using namespace Qt::StringLiterals;

namespace Orv {

namespace {

// Builds the agenda row for one calendar event, its texts fixed at construction and its actions
// and row data cached on first read. The subtitle joins the time range, the location and the
// calendar title with " · ", skipping an empty location. The presence of a meeting link decides
// the icon, the primary command and whether the two link actions are offered. The caches are never
// invalidated, which holds because the stored event does not change after construction.
QString rowSubtitle(const CalendarEventSnapshot& event, const DateFormatter& dates) {
    QString subtitle = EventTexts::shortTimeRange(event, dates);
    if (event.location && !event.location->isEmpty())
        subtitle += u" · "_s + *event.location;
    if (event.calendarTitle)
        subtitle += u" · "_s + *event.calendarTitle;
    return subtitle;
}

} // namespace

// The base class is initialised first, so it reads `event` before the move into `m_event`.
// `m_details` must then read `m_event`, not the moved-from parameter, and relies on `m_event`
// being declared before it in the class.
EventResult::EventResult(CalendarEventSnapshot event, const DateFormatter& dates)
    : PersonalInfoRowResult(idFor(event), event.title, rowSubtitle(event, dates),
                            event.meetingURL ? ResultIcon::tile(u"video.fill"_s, TileTint::Green)
                                             : ResultIcon::tile(u"calendar"_s, TileTint::Red))
    , m_event(std::move(event))
    , m_details(EventTexts::details(m_event, dates)) {}

// An id "abc" starting at epoch second 1700000000 gives "orv.calendar.event.abc.1700000000". Epoch
// seconds keep the id the same whatever the time zone.
QString EventResult::idFor(const CalendarEventSnapshot& event) {
    return u"orv.calendar.event."_s + event.id + u'.' +
           QString::number(event.startDate.toSecsSinceEpoch());
}

CommandInvocation EventResult::primaryInvocation() const {
    if (m_event.meetingURL)
        return {"orv.calendar.openURL", AnyCommandArgument(*m_event.meetingURL)};
    return {"orv.calendar.openApp", std::nullopt};
}

QString EventResult::primaryActionTitle() const {
    return m_event.meetingURL ? u"Join Meeting"_s : u"Open Calendar"_s;
}

QList<ResultAction> EventResult::actions() const {
    if (m_actions)
        return *m_actions;
    // `emplace` stores an empty list at once and the appends below fill it through the reference,
    // so later calls return the finished list above.
    QList<ResultAction>& actions = m_actions.emplace();
    // The link actions go first, so "Join Meeting" heads the list and runs the same command as
    // `primaryInvocation`.
    if (const std::optional<QUrl>& url = m_event.meetingURL) {
        actions.append(makeAction(u"orv.calendar.action.join"_s, u"Join Meeting"_s, u"video.fill"_s,
                                  Qt::Key_Return, Qt::NoModifier,
                                  {"orv.calendar.openURL", AnyCommandArgument(*url)}));
        actions.append(makeAction(u"orv.calendar.action.copyMeetingLink"_s, u"Copy Meeting Link"_s,
                                  u"link"_s, Qt::Key_L, Qt::ControlModifier,
                                  {"orv.calendar.copyMeetingLink", AnyCommandArgument(*url)},
                                  u"Link copied"_s));
    }
    actions.append(makeAction(u"orv.calendar.action.open"_s, u"Open in Calendar"_s, u"calendar"_s,
                              Qt::Key_O, Qt::ControlModifier,
                              {"orv.calendar.openApp", std::nullopt}));
    actions.append(makeAction(u"orv.calendar.action.copyTitle"_s, u"Copy Event Title"_s,
                              u"doc.on.doc"_s, Qt::Key_C, Qt::ControlModifier,
                              {"orv.calendar.copyEventTitle", AnyCommandArgument(m_event.title)},
                              u"Title copied"_s));
    actions.append(makeAction(
        u"orv.calendar.action.copyDetails"_s, u"Copy Event Details"_s, u"text.alignleft"_s,
        Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier,
        {"orv.calendar.copyEventDetails", AnyCommandArgument(m_details)}, u"Details copied"_s));
    return actions;
}

std::optional<QString> EventResult::rendererKey() const {
    return QString(rowRendererKey);
}

QVariant EventResult::rowData() const {
    // An invalid QVariant marks the data as not yet made; `fromValue` yields a valid one, so this
    // runs once.
    if (!m_rowData.isValid())
        m_rowData = QVariant::fromValue(EventRowData{m_event});
    return m_rowData;
}

double EventResult::score(const SearchQuery& query) const {
    return keptTextsScore(query);
}

QString EventResult::usageKey() const {
    return u"orv.calendar.event."_s + m_event.id;
}

} // namespace Orv
