// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace Orv {

/// What the build says about itself: the short version (the project's
/// version, "0.1.0") and a build number (the `ORV_BUILD_NUMBER` cache
/// variable, empty unless set). Pure; any thread.
struct BuildInfo {
    /// This build's values.
    static BuildInfo current();

    /// The line the settings show: "0.1.0 (212)", "0.1.0", "Build 57" or
    /// "Unknown"; an empty text counts as missing.
    static QString versionLine(const QString& shortVersion, const QString& buildNumber);

    /// `versionLine` of this build.
    QString versionLine() const { return versionLine(shortVersion, buildNumber); }

    QString shortVersion;
    QString buildNumber;
};

} // namespace Orv
