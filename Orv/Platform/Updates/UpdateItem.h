// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace Orv {

/// One release the update framework found. Plain value; any thread.
struct UpdateItem {
    /// The version as shown to the user ("2.0").
    QString displayVersion;
    /// True for a release that only informs and cannot be installed.
    bool isInformationOnly = false;
};

} // namespace Orv
