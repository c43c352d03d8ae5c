// SPDX-License-Identifier: GPL-3.0-or-later
#include "LauncherViews/AttachmentThumbnail.h"

#include "ViewKit/SquareFill.h"

#include <QCoro/QCoroFuture>
#include <QImageReader>
#include <QPointer>
#include <QQuickWindow>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace Orv {

AttachmentThumbnail::AttachmentThumbnail(QQuickItem* parent)
    : LoadingImageItem(parent) {}

void AttachmentThumbnail::setSource(const QUrl& source) {
    if (source == m_source)
        return;
    m_source = source;
    Q_EMIT sourceChanged();
    restart();
}

void AttachmentThumbnail::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    LoadingImageItem::geometryChange(newGeometry, oldGeometry);
    // A mere move keeps the loaded picture; only a new size needs another rendering.
    if (newGeometry.size() != oldGeometry.size())
        restart();
}

QImage AttachmentThumbnail::render(const QString& path, int pixelSize, qreal radius) {
    QImageReader reader(path);
    // Applies the orientation stored in the image's metadata, which the reader ignores by default.
    reader.setAutoTransform(true);
    return squareFill(reader.read(), pixelSize, radius);
}

void AttachmentThumbnail::start() {
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Device pixels of the shorter side, rounded up: a 33 by 40 item at ratio 1.25 gives 41.25, so
    // 42, and the radius becomes 10.
    const int pixelSize = int(std::ceil(std::min(width(), height()) * ratio));
    if (m_source.isEmpty() || !m_source.isLocalFile() || pixelSize <= 0) {
        show({});
        return;
    }
    load(m_source, pixelSize, cornerRadius * ratio);
}

// The source is taken by value because the coroutine outlives the call that started it. The worker
// gets only copies and never touches the item.
QCoro::Task<> AttachmentThumbnail::load(QUrl source, int pixelSize, qreal radius) {
    QPointer self(this);
    // Named, not inside the co_await (g++ 12 destroys such temporaries twice).
    QFuture<QImage> rendering = QtConcurrent::run([path = source.toLocalFile(), pixelSize, radius] {
        return render(path, pixelSize, radius);
    });
    const QImage image = co_await rendering;
    // The item may be destroyed during the wait, so `self` is tested before any member is read.
    if (!self || self->m_source != source)
        co_return;
    self->show(image);
}

} // namespace Orv
