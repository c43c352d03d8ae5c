// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ViewKit/LoadingImageItem.h"

#include <QCoro/QCoroTask>
#include <QImage>
#include <QtQml/qqmlregistration.h>

namespace Orv {

/// The thumbnail of a clipboard image entry, scaled to fill the item's
/// square and cut to rounded corners (`cornerRadius`). A thumbnail already
/// in the history's cache is shown at once, in the first frame; otherwise
/// nothing shows (`ready` false) while the store makes it off the GUI thread.
/// The store's answer is kept even when it is none, so an image whose file
/// is gone is asked for once per item, never again. An answer that comes
/// after `imageName` changed is dropped. Needs the engine's
/// `ClipboardViewServices`; without them it shows nothing. Main thread.
/// (The base class is named in full for the QML type tools.)
class ClipboardThumbnail : public Orv::LoadingImageItem {
    Q_OBJECT
    QML_ELEMENT

    /// The image file's name in the history's image folder; empty shows
    /// nothing.
    Q_PROPERTY(QString imageName READ imageName WRITE setImageName NOTIFY imageNameChanged)

public:
    /// The corner radius, in points.
    static constexpr qreal cornerRadius = 6;

    /// An item with no image.
    explicit ClipboardThumbnail(QQuickItem* parent = nullptr);

    /// See the property.
    QString imageName() const { return m_imageName; }
    /// See the property.
    void setImageName(const QString& imageName);

Q_SIGNALS:
    /// See the property.
    void imageNameChanged();

protected:
    void start() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    QCoro::Task<> load(QString imageName);
    /// Draws `thumbnail` filling the item at the window's density.
    void showFilled(const QImage& thumbnail);

    QString m_imageName;
    // The store's answer for `m_answeredName`, null when it had none.
    QString m_answeredName;
    QImage m_thumbnail;
    // The name whose thumbnail the store is making; empty when none.
    QString m_loadingName;
};

} // namespace Orv
