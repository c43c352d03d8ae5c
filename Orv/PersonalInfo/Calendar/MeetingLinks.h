// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Launcher/TileTint.h"

#include <QStringView>
#include <QUrl>

#include <optional>
#include <span>

namespace Orv {

/// The video-meeting services whose links the launcher joins, one table for
/// the link detector and the event row's service chip. Stateless; any thread.
class MeetingLinks {
public:
    /// How a service's host is recognised.
    enum class HostRule {
        /// The host is the domain or any sub-domain of it ("acme.zoom.us").
        DomainOrSubdomain,
        /// The host is exactly the given one.
        Exact,
    };

    struct Service {
        QStringView name;
        /// The chip's label and fill.
        QStringView chipLabel;
        TileTint chipTint;
        QStringView host;
        HostRule hostRule;
        /// The lowercased path begins with this (empty: any path).
        QStringView pathPrefix;
        /// The lowercased path contains this (empty: any path).
        QStringView pathPart;
    };

    /// The services in the order they are tried: Zoom, Google Meet, Microsoft
    /// Teams, Webex, Around, Whereby.
    static std::span<const Service> services();

    /// The service whose host rule `host` meets, by host alone as the chip
    /// tests it (letter case does not matter); none for any other host.
    static const Service* serviceForHost(QStringView host);

    /// Whether `url` is an http or https link that one service accepts by
    /// host and path.
    static bool isMeetingLink(const QUrl& url);

    /// The first link of `text`, in reading order, that is a meeting link,
    /// exactly as found; none without one.
    static std::optional<QUrl> detect(QStringView text);
};

} // namespace Orv
