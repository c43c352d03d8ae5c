// SPDX-License-Identifier: GPL-3.0-or-later
#include "ViewKit/FileIconImage.h"

#include "Platform/DesktopIcons.h"
#include "ViewKit/FileIconCache.h"
#include "ViewKit/ViewKitServices.h"

#include <QCoro/QCoroFuture>
#include <QPointer>
#include <QQmlEngine>
#include <QtConcurrent/QtConcurrentRun>

namespace Orv {

FileIconImage::FileIconImage(QQuickItem* parent)
    : LoadingImageItem(parent) {}

void FileIconImage::setSource(const QString& source) {
    if (source == m_source)
        return;
    m_source = source;
    Q_EMIT sourceChanged();
    restart();
}

void FileIconImage::start() {
    if (m_source.isEmpty()) {
        show({});
        return;
    }
    // Only the lookup runs here: a hit needs no worker at all.
    if (const auto cached = FileIconCache::shared().find(m_source)) {
        show(*cached);
        return;
    }
    show({});
    loadInBackground(m_source);
}

QCoro::Task<> FileIconImage::loadInBackground(QString key) {
    const ViewKitServices* services = ViewKitServices::of(qmlEngine(this));
    if (!services)
        co_return;
    QPointer self(this);
    // Not inside the co_await: g++ 12 destroys temporaries of an awaited
    // expression twice, and the lambda holds a shared pointer.
    QFuture<QImage> load =
        QtConcurrent::run(&FileIconCache::loaderPool(), [icons = services->icons(), key] {
            return FileIconCache::load(key, *icons);
        });
    const QImage image = co_await load;
    // The load is cached either way; it is shown only if the item still
    // shows what it was started for.
    if (!self || self->m_source != key)
        co_return;
    self->show(image);
}

} // namespace Orv
