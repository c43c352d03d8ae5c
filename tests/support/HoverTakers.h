// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QQuickItem>
#include <QStringList>

#include <algorithm>

namespace Orv::Testing {

/// The object names of `root` and the items under it that take hover,
/// themselves or through a hover handler, in tree order. While the pointer
/// rests over a window, every frame in which items move makes the window
/// look for what is under the pointer through every item above each of them.
inline QStringList hoverTakers(const QQuickItem* root) {
    QStringList takers;
    const QObjectList children = root->children();
    const bool handler = std::any_of(children.cbegin(), children.cend(), [](const QObject* child) {
        return child->inherits("QQuickHoverHandler");
    });
    if (root->acceptHoverEvents() || handler)
        takers.append(root->objectName());
    for (const QQuickItem* child : root->childItems())
        takers.append(hoverTakers(child));
    return takers;
}

} // namespace Orv::Testing
