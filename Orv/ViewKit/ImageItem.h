// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace Orv {

/// An item that draws one image, scaled to fit its bounds with its aspect
/// ratio kept and centred: the base of the symbol and file icons, which make
/// their images themselves. Main thread (the scene graph reads the image on
/// the render thread during sync).
class ImageItem : public QQuickItem {
    Q_OBJECT
    QML_ANONYMOUS

public:
    /// An item with no image.
    explicit ImageItem(QQuickItem* parent = nullptr);

    /// The image drawn; null draws nothing.
    const QImage& image() const { return m_image; }

protected:
    /// Draws `image` from the next frame on.
    void setImage(const QImage& image);
    QSGNode* updatePaintNode(QSGNode* node, UpdatePaintNodeData* data) override;

private:
    QImage m_image;
    bool m_imageChanged = false;
};

} // namespace Orv
