// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

namespace Orv {

/// Which installed application the desktop opens a type of content with:
/// the calendar's `text/calendar`, the contacts' `text/vcard`. Main thread
/// only; the files are read elsewhere.
class DefaultApplications {
public:
    virtual ~DefaultApplications() = default;

    /// The `.desktop` file of the application that handles `mimeType`, as
    /// the user or the system chose it, else one that says it can; none when
    /// no installed application does.
    virtual QCoro::Task<std::optional<QString>> desktopFileFor(QString mimeType) const = 0;
};

} // namespace Orv
