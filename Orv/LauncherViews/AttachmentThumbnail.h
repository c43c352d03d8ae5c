// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ViewKit/LoadingImageItem.h"

#include <QCoro/QCoroTask>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace Orv {

/// The picture of a pasted image, read from its private file off the GUI
/// thread, scaled to fill the item's square and cut to rounded corners
/// (radius 8). A load that ends after the source changed is dropped.
/// Main thread. (The base class is named in full for the QML type tools.)
class AttachmentThumbnail : public Orv::LoadingImageItem {
    Q_OBJECT
    QML_ELEMENT

    /// The image file; empty shows nothing.
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)

public:
    /// The corner radius, in points.
    static constexpr qreal cornerRadius = 8;

    /// An item with no source.
    explicit AttachmentThumbnail(QQuickItem* parent = nullptr);

    /// See the property.
    QUrl source() const { return m_source; }
    /// See the property.
    void setSource(const QUrl& source);

    /// The file at `path` scaled to fill a `pixelSize` square, centred and
    /// cropped, with corners of `radius` pixels; null when it does not read.
    /// Any thread.
    static QImage render(const QString& path, int pixelSize, qreal radius);

Q_SIGNALS:
    /// See the property.
    void sourceChanged();

protected:
    void start() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    QCoro::Task<> load(QUrl source, int pixelSize, qreal radius);

    QUrl m_source;
};

} // namespace Orv
