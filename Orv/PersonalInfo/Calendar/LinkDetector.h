// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QStringView>
#include <QUrl>

namespace Orv {

/// Finds the web links in free text, such as an event's location or notes.
/// Stateless; any thread.
class LinkDetector {
public:
    /// The http and https links of `text` in reading order: written out with
    /// their scheme ("https://…", in any case), or bare as a host name with a
    /// dot and a path ("zoom.us/j/1"), which are read as "http://…". A link
    /// ends at white space or at characters that cannot be in one (<>"{}|\^`),
    /// and loses trailing punctuation and a closing bracket it does not open.
    /// Links of other schemes (ftp:, mailto: …) are not links here, and no
    /// part of one is read as a bare link.
    static QList<QUrl> links(QStringView text);
};

} // namespace Orv
