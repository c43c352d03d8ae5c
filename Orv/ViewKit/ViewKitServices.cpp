// SPDX-License-Identifier: GPL-3.0-or-later
#include "ViewKit/ViewKitServices.h"

#include "Platform/DesktopIcons.h"

#include <QQmlEngine>

namespace Orv {

// Hangs the shared icons on a QML engine as a direct child object, which is found again by its
// type and destroyed with the engine.
ViewKitServices::ViewKitServices(std::shared_ptr<const DesktopIcons> icons, QObject* parent)
    : QObject(parent)
    , m_icons(std::move(icons)) {}

void ViewKitServices::install(QQmlEngine& engine, std::shared_ptr<const DesktopIcons> icons) {
    // A repeated install removes the earlier object, so `of` cannot find it.
    delete of(&engine);
    new ViewKitServices(std::move(icons), &engine);
}

ViewKitServices* ViewKitServices::of(const QQmlEngine* engine) {
    return engine ? engine->findChild<ViewKitServices*>(QString(), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

} // namespace Orv
