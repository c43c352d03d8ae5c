// SPDX-License-Identifier: GPL-3.0-or-later
#include "ViewKit/ImageItem.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

namespace Orv {

ImageItem::ImageItem(QQuickItem* parent)
    : QQuickItem(parent) {
    // Without this flag the scene graph never calls `updatePaintNode`.
    setFlag(ItemHasContents);
}

void ImageItem::setImage(const QImage& image) {
    m_image = image;
    // Only noted here; the texture is made in `updatePaintNode`, where the scene graph may be
    // touched.
    m_imageChanged = true;
    update();
}

QSGNode* ImageItem::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*) {
    auto* node = static_cast<QSGImageNode*>(oldNode);
    if (m_image.isNull() || width() <= 0 || height() <= 0) {
        delete node;
        m_imageChanged = true; // a new node needs its texture again
        return nullptr;
    }
    if (!node) {
        node = window()->createImageNode();
        // Ties the texture's lifetime to the node, so deleting the node above frees both.
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
        m_imageChanged = true;
    }
    if (m_imageChanged) {
        node->setTexture(window()->createTextureFromImage(m_image));
        m_imageChanged = false;
    }
    // An image of 128 by 64 pixels at ratio 2 measures 64 by 32; in a 32 by 32 item it becomes 32
    // by 16, placed 8 down.
    QSizeF size = QSizeF(m_image.size()) / m_image.devicePixelRatio();
    size.scale(width(), height(), Qt::KeepAspectRatio);
    node->setRect(
        QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size));
    return node;
}

} // namespace Orv
