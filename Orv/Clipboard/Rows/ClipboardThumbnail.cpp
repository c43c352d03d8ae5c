// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clipboard/Rows/ClipboardThumbnail.h"

#include "Clipboard/History/ClipboardStore.h"
#include "Clipboard/Rows/ClipboardViewServices.h"
#include "ViewKit/SquareFill.h"

#include <QPointer>
#include <QQuickWindow>
#include <QUuid>

#include <cmath>

namespace Orv {

// Keeps a rounded thumbnail in step with an image name, the item's size and its window. start()
// picks the source in order: the answer this item already holds, the store's cache, then a
// coroutine that waits for the store. m_answeredName and m_loadingName record which name the held
// image and the latest request belong to, so a resize can redraw without asking the store again.
ClipboardThumbnail::ClipboardThumbnail(QQuickItem* parent)
    : LoadingImageItem(parent) {}

void ClipboardThumbnail::setImageName(const QString& imageName) {
    if (imageName == m_imageName)
        return;
    m_imageName = imageName;
    Q_EMIT imageNameChanged();
    restart();
}

void ClipboardThumbnail::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    LoadingImageItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        restart();
}

void ClipboardThumbnail::itemChange(ItemChange change, const ItemChangeData& value) {
    LoadingImageItem::itemChange(change, value);
    // A row made before it joins its window drew at density 1.
    if (change == ItemSceneChange && value.window)
        restart();
}

void ClipboardThumbnail::showFilled(const QImage& thumbnail) {
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Rounded up so the image never has fewer pixels than the shorter side needs: 30.5 by 40 at
    // ratio 1.5 gives 45.75, so 46.
    const int pixelSize = int(std::ceil(std::min(width(), height()) * ratio));
    show(squareFill(thumbnail, pixelSize, cornerRadius * ratio));
}

void ClipboardThumbnail::start() {
    ClipboardViewServices* services = ClipboardViewServices::of(this);
    if (!services || m_imageName.isEmpty()) {
        show({});
        return;
    }
    if (m_answeredName == m_imageName) {
        showFilled(m_thumbnail);
        return;
    }
    if (const std::optional<QImage> cached = services->store().cachedImage(m_imageName)) {
        m_answeredName = m_imageName;
        m_thumbnail = *cached;
        showFilled(m_thumbnail);
        return;
    }
    show({});
    // A resize while the store is still working comes through here again; this check keeps it from
    // requesting the same name twice.
    if (m_loadingName != m_imageName)
        load(m_imageName);
}

// The name is taken by value: a reference to m_imageName would follow later changes, and the
// comparison after the wait could no longer detect them.
QCoro::Task<> ClipboardThumbnail::load(QString imageName) {
    m_loadingName = imageName;
    QPointer self(this);
    ClipboardEntry entry{QUuid(), ClipboardEntry::Kind::Image, std::nullopt, imageName, {}, false};
    // Named, not inside the co_await (g++ 12 destroys such temporaries twice).
    QCoro::Task<QImage> making = ClipboardViewServices::of(this)->store().image(std::move(entry));
    const QImage thumbnail = co_await making;
    if (!self)
        co_return;
    // A later load may have put another name here; clearing that one would let its image be
    // requested again.
    if (self->m_loadingName == imageName)
        self->m_loadingName.clear();
    // The row shows another entry now: this answer is not its own.
    if (self->m_imageName != imageName)
        co_return;
    self->m_answeredName = imageName;
    self->m_thumbnail = thumbnail;
    self->showFilled(thumbnail);
}

} // namespace Orv
