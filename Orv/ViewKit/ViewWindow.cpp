// SPDX-License-Identifier: GPL-3.0-or-later
#include "ViewKit/ViewWindow.h"

#include "ViewKit/LauncherPalette.h"

#include <QQmlEngine>
#include <QQuickView>
#include <QTimer>

namespace Orv {

void prepareViewWindow(QQuickView& window,
                       const std::function<void(QQmlEngine& engine)>& prepareEngine) {
    window.setResizeMode(QQuickView::SizeRootObjectToView);
    QQmlEngine& engine = *window.engine();
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    if (prepareEngine)
        prepareEngine(engine);
    if (LauncherPalette* palette = LauncherPalette::of(engine))
        palette->styleWindow(&window);
}

void collectGarbageWhileHidden(QQuickView& window) {
    const auto collectIfStillHidden = [&window] {
        QTimer::singleShot(0, &window, [&window] {
            if (!window.isVisible())
                window.engine()->collectGarbage();
        });
    };
    QObject::connect(&window, &QWindow::visibleChanged, &window,
                     [collectIfStillHidden](bool visible) {
                         if (!visible)
                             collectIfStillHidden();
                     });
    if (!window.isVisible())
        collectIfStillHidden();
}

} // namespace Orv
