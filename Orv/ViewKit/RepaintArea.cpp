// SPDX-License-Identifier: GPL-3.0-or-later
#include "ViewKit/RepaintArea.h"

#include <QQuickWindow>
#include <QSGRectangleNode>

namespace Orv {

// Keeps one transparent rectangle node the size of the item. `setContent` raises a flag and
// schedules an update; `updatePaintNode` then marks the node dirty and clears the flag.
RepaintArea::RepaintArea(QQuickItem* parent)
    : QQuickItem(parent) {
    // Without this flag the scene graph never calls `updatePaintNode`.
    setFlag(ItemHasContents);
}

void RepaintArea::setContent(const QVariant& content) {
    if (content == m_content)
        return;
    m_content = content;
    m_contentChanged = true;
    update();
    Q_EMIT contentChanged();
}

QSGNode* RepaintArea::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*) {
    auto* node = static_cast<QSGRectangleNode*>(oldNode);
    if (width() <= 0 || height() <= 0) {
        delete node;
        return nullptr;
    }
    if (!node) {
        // A fill of no colour: it blends nothing into the pixels under it.
        node = window()->createRectangleNode();
        node->setColor(Qt::transparent);
    }
    node->setRect(boundingRect());
    if (m_contentChanged) {
        // With the same rectangle and the same colour, nothing else would tell the renderer to
        // repaint this node.
        node->markDirty(QSGNode::DirtyMaterial);
        m_contentChanged = false;
    }
    return node;
}

} // namespace Orv
