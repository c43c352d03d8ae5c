// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The launcher's search over a search harness, with a recording command
// behind every row's Return, and a view fixture to draw it in.

#include "LauncherViews/LauncherSearch.h"
#include "RowFakes.h"
#include "SearchFakes.h"

#include <QTest>

namespace Orv::Testing {

/// A search harness, its QML face and a view with fake icons; `command`
/// records the runs of "orv.test.run", what every test result's Return runs.
struct LauncherSearchFixture : AppsSearchHarness {
    std::shared_ptr<RecordingCommand> command =
        std::make_shared<RecordingCommand>(CommandID(QStringLiteral("orv.test.run")));
    LauncherSearch search{model, contributions};
    std::unique_ptr<QmlViewFixture> view = viewWithFakeIcons();

    LauncherSearchFixture() { commands.registerCommand(command); }
};

/// Clicks the middle of `item` in `view`'s window.
inline void clickItem(QmlViewFixture& view, const QQuickItem* item) {
    QTest::mouseClick(view.window(), Qt::LeftButton, {},
                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
}

} // namespace Orv::Testing
