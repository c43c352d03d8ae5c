// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ViewKit/LoadingImageItem.h"

#include <QtQml/qqmlregistration.h>

namespace Orv {

/// The icon of a file or of an application, loaded off the GUI thread
/// through the process-wide `FileIconCache`; the loads of all items are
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

private:
    friend class FileIconLoads;
    // Shows an icon loaded for the current source.
    void showLoaded(const QImage& image);

    QString m_source;
};

} // namespace Orv
