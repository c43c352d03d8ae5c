// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/BuildInfo.h"

#include "BuildInfoValues.h"

namespace Orv {

BuildInfo BuildInfo::current() {
    // Both macros must expand to string literals, because QStringLiteral builds its data at
    // compile time. An empty build number literal becomes an empty QString, which versionLine
    // treats as missing.
    return {QStringLiteral(ORV_SHORT_VERSION), QStringLiteral(ORV_BUILD_NUMBER)};
}

QString BuildInfo::versionLine(const QString& shortVersion, const QString& buildNumber) {
    if (!shortVersion.isEmpty() && !buildNumber.isEmpty())
        return shortVersion + u" (" + buildNumber + u')';
    if (!shortVersion.isEmpty())
        return shortVersion;
    if (!buildNumber.isEmpty())
        return u"Build " + buildNumber;
    return QStringLiteral("Unknown");
}

} // namespace Orv
