// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Calendar/MeetingLinks.h"

#include "PersonalInfo/Calendar/LinkDetector.h"

#include <array>

using namespace Qt::StringLiterals;

namespace Orv {

namespace {

using Service = MeetingLinks::Service;
using HostRule = MeetingLinks::HostRule;

// One row per service: names, tint, host, host rule, path prefix and path part. An empty prefix or
// part accepts every path. The table has static storage, so the span and pointers handed out below
// stay valid.
constexpr std::array<Service, 6> table{{
    {u"Zoom", u"Zoom", TileTint::Blue, u"zoom.us", HostRule::DomainOrSubdomain, u"/j/", {}},
    {u"Google Meet", u"Meet", TileTint::Green, u"meet.google.com", HostRule::Exact, {}, {}},
    {u"Microsoft Teams",
     u"Teams",
     TileTint::Purple,
     u"teams.microsoft.com",
     HostRule::Exact,
     {},
     u"/meetup-join/"},
    {u"Webex", u"Webex", TileTint::Indigo, u"webex.com", HostRule::DomainOrSubdomain, {}, {}},
    {u"Around", u"Around", TileTint::Pink, u"meet.around.co", HostRule::Exact, {}, {}},
    {u"Whereby", u"Whereby", TileTint::Teal, u"whereby.com", HostRule::Exact, {}, {}},
}};

// A look-alike such as "notzoom.us" ends with the same letters but is another
// domain: only the domain itself or a name under it (after a dot) counts.
bool hostMeets(const Service& service, QStringView host) {
    if (host.compare(service.host, Qt::CaseInsensitive) == 0)
        return true;
    if (service.hostRule != HostRule::DomainOrSubdomain)
        return false;
    // The size test must come first, as it keeps the index from going negative. For
    // "us02web.zoom.us" the index is 15 - 7 - 1 = 7, a dot, so it matches; for "notzoom.us" it is
    // 2, a "t", so it does not.
    return host.size() > service.host.size() && host.endsWith(service.host, Qt::CaseInsensitive) &&
           host[host.size() - service.host.size() - 1] == u'.';
}

bool pathMeets(const Service& service, QStringView path) {
    // Zoom's "/j/" must open the path, while the Teams part may stand anywhere in it, as in
    // "/l/meetup-join/x".
    return path.startsWith(service.pathPrefix, Qt::CaseInsensitive) &&
           (service.pathPart.isEmpty() || path.contains(service.pathPart, Qt::CaseInsensitive));
}

} // namespace

std::span<const Service> MeetingLinks::services() {
    return table;
}

// Looks at the host alone, so "zoom.us/pricing" finds Zoom here although `isMeetingLink` rejects
// it.
const Service* MeetingLinks::serviceForHost(QStringView host) {
    for (const Service& service : table) {
        if (hostMeets(service, host))
            return &service;
    }
    return nullptr;
}

bool MeetingLinks::isMeetingLink(const QUrl& url) {
    const QString scheme = url.scheme();
    if (scheme != u"http"_s && scheme != u"https"_s)
        return false;
    const QString host = url.host();
    const QString path = url.path();
    for (const Service& service : table) {
        if (hostMeets(service, host) && pathMeets(service, path))
            return true;
    }
    return false;
}

std::optional<QUrl> MeetingLinks::detect(QStringView text) {
    for (const QUrl& link : LinkDetector::links(text)) {
        if (isMeetingLink(link))
            return link;
    }
    return std::nullopt;
}

} // namespace Orv
