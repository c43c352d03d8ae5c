// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUrl>

namespace Orv::LauncherKitRows {

/// The kit's row into a mode, which a feature registers under its own
/// renderer key for its `ModeEntryResult`.
inline QUrl modeEntry() {
    return QUrl(QStringLiteral("qrc:/qt/qml/Orv/ViewKit/ModeEntryRow.qml"));
}

/// The kit's last row of a paged listing, for a `LoadMoreResult`; a feature
/// that loads the next page when the row is shown wraps it instead.
inline QUrl loadMore() {
    return QUrl(QStringLiteral("qrc:/qt/qml/Orv/ViewKit/LoadMoreRow.qml"));
}

} // namespace Orv::LauncherKitRows
