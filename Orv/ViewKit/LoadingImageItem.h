// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ViewKit/ImageItem.h"

#include <QtQml/qqmlregistration.h>

namespace Orv {

/// An image item that makes its picture from a source of its own, often off
/// the GUI thread: the base of the file icons and attachment thumbnails. It
/// starts once the component is complete and again on every source change,
/// and says whether a picture is shown. Main thread. (The base class is
/// named in full so that the QML type tools find it.)
class LoadingImageItem : public Orv::ImageItem {
    Q_OBJECT
    QML_ANONYMOUS

    /// Whether the picture of the current source is shown.
    Q_PROPERTY(bool ready READ isReady NOTIFY readyChanged)

public:
    /// An item showing nothing.
    explicit LoadingImageItem(QQuickItem* parent = nullptr);

    /// See the property.
    bool isReady() const { return m_ready; }

Q_SIGNALS:
    /// See the property.
    void readyChanged();

protected:
    /// Shows the current source, or starts loading it.
    virtual void start() = 0;
    /// Calls `start` once the component is complete; before that,
    /// `componentComplete` does. Source setters call it after a change.
    void restart();
    /// Draws `image`; `ready` follows whether it is null.
    void show(const QImage& image);
    void componentComplete() override;

private:
    bool m_ready = false;
};

} // namespace Orv
