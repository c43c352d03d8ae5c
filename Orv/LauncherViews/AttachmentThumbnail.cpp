// SPDX-License-Identifier: GPL-3.0-or-later
#include "LauncherViews/AttachmentThumbnail.h"

#include <QCoro/QCoroFuture>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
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
    if (newGeometry.size() != oldGeometry.size())
        restart();
}

QImage AttachmentThumbnail::render(const QString& path, int pixelSize, qreal radius) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (picture.isNull() || pixelSize <= 0)
        return {};
    // Fill the square: scale the shorter side to it and crop the longer.
    const QImage scaled = picture.scaled(pixelSize, pixelSize, Qt::KeepAspectRatioByExpanding,
                                         Qt::SmoothTransformation);
    const QRect middle((scaled.width() - pixelSize) / 2, (scaled.height() - pixelSize) / 2,
                       pixelSize, pixelSize);
    QImage thumbnail(pixelSize, pixelSize, QImage::Format_ARGB32_Premultiplied);
    thumbnail.fill(Qt::transparent);
    QPainter painter(&thumbnail);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath corners;
    corners.addRoundedRect(QRectF(0, 0, pixelSize, pixelSize), radius, radius);
    painter.setClipPath(corners);
    painter.drawImage(QPoint(0, 0), scaled, middle);
    return thumbnail;
}

void AttachmentThumbnail::start() {
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const int pixelSize = int(std::ceil(std::min(width(), height()) * ratio));
    if (m_source.isEmpty() || !m_source.isLocalFile() || pixelSize <= 0) {
        show({});
        return;
    }
    load(m_source, pixelSize, cornerRadius * ratio);
}

QCoro::Task<> AttachmentThumbnail::load(QUrl source, int pixelSize, qreal radius) {
    QPointer self(this);
    // Named, not inside the co_await (g++ 12 destroys such temporaries twice).
    QFuture<QImage> rendering = QtConcurrent::run([path = source.toLocalFile(), pixelSize, radius] {
        return render(path, pixelSize, radius);
    });
    const QImage image = co_await rendering;
    if (!self || self->m_source != source)
        co_return;
    self->show(image);
}

} // namespace Orv
