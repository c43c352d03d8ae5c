// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ViewKit/FileIconCache.h"
#include "ViewKit/LoadingImageItem.h"

#include <QtQml/qqmlregistration.h>

namespace Orv {

/// The icon of a file or of an application, loaded off the GUI thread
/// through the process-wide `FileIconCache`, drawn at the size the item shows
/// it (once the item has a size; again when it grows); the loads of all items are
/// batched, and their icons come back to the GUI thread together. `source` is the cache key: an
/// absolute file path, or "bundle:" followed by an application's desktop-file
/// id. A cached icon is shown at once and starts no load; setting an equal
/// source does nothing. A load that finishes after the source changed is
/// still cached but not shown, so a recycled row never shows the icon of the
/// file it showed before. The item needs the engine's `ViewKitServices`.
/// Main thread. (The base class is
/// named in full so that the QML type tools find it.)
class FileIconImage : public Orv::LoadingImageItem {
    Q_OBJECT
    QML_ELEMENT

    /// What to show (see the class); empty shows nothing.
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)

public:
    /// The most loaded icons that show in one window between two of its
    /// frames: more wait for the next frame, so that no frame draws a burst
    /// of new pictures (icons from the cache show at once).
    static constexpr int newIconsPerFrame = 32;

    /// An item with no source.
    explicit FileIconImage(QQuickItem* parent = nullptr);

    /// See the property.
    QString source() const { return m_source; }
    /// See the property.
    void setSource(const QString& source);

Q_SIGNALS:
    /// See the property.
    void sourceChanged();

protected:
    void start() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    friend class FileIconLoads;
    // Shows the current source's icon from the cache, or asks for its load;
    // `keepPicture` keeps the picture shown until then (the same source,
    // wanted larger).
    void load(bool keepPicture);
    // The side the icon is drawn at, in device pixels; 0 before a layout.
    int pixelSide() const;
    // Loads again when the item now shows the icon larger than it was loaded.
    void loadIfLarger();
    // Shows an icon loaded for `sized`, if it is still the current source and
    // size; says whether it did.
    bool showLoaded(const FileIconCache::SizedKey& sized, const QImage& image);

    QString m_source;
    int m_side = 0; // the size the current source was asked for; 0 for none yet
};

} // namespace Orv
