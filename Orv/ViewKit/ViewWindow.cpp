// SPDX-License-Identifier: GPL-3.0-or-later
#include "ViewKit/ViewWindow.h"

#include "ViewKit/LauncherPalette.h"

#include <QQmlEngine>
#include <QQuickView>
#include <QTimer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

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

void releaseFreedHeap() {
#ifdef __GLIBC__
    // The rows a visit made and dropped leave the heap in holes the
    // allocator keeps; their whole pages go back to the system.
    malloc_trim(0);
#endif
}

void collectGarbageWhileHidden(QQuickView& window, std::function<void()> releaseHeap) {
    const auto collectIfStillHidden = [&window, releaseHeap] {
        QTimer::singleShot(0, &window, [&window, releaseHeap] {
            if (window.isVisible())
                return;
            window.engine()->collectGarbage();
            // A turn later, after what the collection deleted later.
            QTimer::singleShot(0, &window, [&window, releaseHeap] {
                if (!window.isVisible() && releaseHeap)
                    releaseHeap();
            });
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
