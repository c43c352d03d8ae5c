// SPDX-License-Identifier: GPL-3.0-or-later
#include "ViewKit/LoadingImageItem.h"

namespace Orv {

// Holds loading back until the component is complete: `restart` does nothing before that, and
// `componentComplete` makes the first `start`, after the initial properties are set. `show`
// signals only when readiness flips.
LoadingImageItem::LoadingImageItem(QQuickItem* parent)
    : ImageItem(parent) {}

void LoadingImageItem::restart() {
    if (isComponentComplete())
        start();
}

void LoadingImageItem::show(const QImage& image) {
    setImage(image);
    const bool ready = !image.isNull();
    if (ready != m_ready) {
        m_ready = ready;
        Q_EMIT readyChanged();
    }
}

void LoadingImageItem::componentComplete() {
    ImageItem::componentComplete();
    start();
}

} // namespace Orv
