// SPDX-License-Identifier: GPL-3.0-or-later
#include "ViewKit/FileIconImage.h"

#include "Platform/DesktopIcons.h"
#include "ViewKit/FileIconCache.h"
#include "ViewKit/ViewKitServices.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSet>
#include <QTimer>
#include <QtMath>

#include <algorithm>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace Orv {

// The icon loads of the GUI thread's items, batched. A list that fills asks
// for hundreds of icons at once: each key is loaded once however many items
// wait for it, a few pool tasks work through all keys asked for, and the
// loaded icons come back to the GUI thread together, one event for all that
// are ready, instead of a task, a watcher and an event per icon. A frame
// gets a bounded number of new icons (each costs it a node and its pixels);
// the rest follow the frame. Created on the GUI thread; `request` and
// `deliver` run there, the loads on `FileIconCache::loaderPool`.
class FileIconLoads {
public:
    static FileIconLoads& instance() {
        // Never destroyed: pool tasks may still report to it at exit.
        static auto* loads = new FileIconLoads;
        return *loads;
    }

    // Shows the icon of `sized` on `item` once it is loaded, unless the item
    // shows another source or size by then.
    void request(FileIconImage* item, const FileIconCache::SizedKey& sized,
                 std::shared_ptr<const DesktopIcons> icons) {
        QList<QPointer<FileIconImage>>& waiting = m_waiting[sized];
        if (!waiting.contains(item))
            waiting.append(item);
        QMutexLocker lock(&m_mutex);
        if (m_loading.contains(sized))
            return;
        m_loading.insert(sized);
        m_queue.push_back(Load{sized, std::move(icons)});
        // A task when none is free to take the key (so a load stuck on a slow
        // file holds up no other); tasks start the others a queue needs, so
        // the GUI thread starts threads seldom.
        startWorkerIfNoneFree();
    }

private:
    struct Load {
        FileIconCache::SizedKey sized;
        std::shared_ptr<const DesktopIcons> icons;
    };
    struct Loaded {
        FileIconCache::SizedKey sized;
        QImage image;
    };

    // The GUI thread's share of one delivery: items shown beyond it wait for
    // the next turn of the event loop, so a burst of arrivals never holds the
    // GUI thread long.
    static constexpr int deliveryBudgetMs = 2;
    // How long the rest waits for a frame that does not come.
    static constexpr int frameWaitMs = 32;

    FileIconLoads() = default;

    // Starts a pool task unless one is free to take a queued key or the pool
    // is full. Called with `m_mutex` held.
    void startWorkerIfNoneFree() {
        if (m_freeWorkers > 0 || m_workers >= FileIconCache::loaderPool().maxThreadCount())
            return;
        ++m_workers;
        ++m_freeWorkers;
        FileIconCache::loaderPool().start([this] { work(); });
    }

    // A pool task: loads queued keys until none is left.
    void work() {
        for (;;) {
            Load load;
            {
                QMutexLocker lock(&m_mutex);
                if (m_queue.empty()) {
                    --m_workers;
                    --m_freeWorkers;
                    return;
                }
                load = std::move(m_queue.front());
                m_queue.pop_front();
                --m_freeWorkers;
                if (!m_queue.empty())
                    startWorkerIfNoneFree();
            }
            QImage image = FileIconCache::load(load.sized.key, *load.icons, load.sized.size);
            load.icons.reset(); // released here, not on the GUI thread
            QMutexLocker lock(&m_mutex);
            ++m_freeWorkers;
            m_loading.remove(load.sized);
            m_loaded.push_back(Loaded{std::move(load.sized), std::move(image)});
            if (!m_deliveryPosted) {
                m_deliveryPosted = true;
                QMetaObject::invokeMethod(
                    &m_context, [this] { deliver(); }, Qt::QueuedConnection);
            }
        }
    }

    // Shows the loaded icons on the items still waiting for them.
    void deliver() {
        std::deque<Loaded> loaded;
        {
            QMutexLocker lock(&m_mutex);
            loaded.swap(m_loaded);
            m_deliveryPosted = false;
        }
        const QDeadlineTimer budget(deliveryBudgetMs);
        bool progressed = false;
        while (!loaded.empty()) {
            if (m_shownSinceFrame >= FileIconImage::newIconsPerFrame ||
                (progressed && budget.hasExpired())) {
                deliverLater(loaded);
                return;
            }
            const Loaded icon = std::move(loaded.front());
            loaded.pop_front();
            for (const QPointer<FileIconImage>& item : m_waiting.take(icon.sized)) {
                // Loaded for a source or size the item no longer shows: cached only.
                if (!item || !item->showLoaded(icon.sized, icon.image))
                    continue;
                progressed = true;
                // Only what a frame draws counts against the frame's share.
                QQuickWindow* window = item->window();
                if (item->isVisible() && window && window->isExposed()) {
                    ++m_shownSinceFrame;
                    if (!m_drawing)
                        m_drawing = window;
                }
            }
        }
    }

    // Puts `rest` first in the next delivery: after the next frame of the
    // window drawing the icons shown, once they fill its share, else in the
    // next turn of the event loop.
    void deliverLater(std::deque<Loaded>& rest) {
        QMutexLocker lock(&m_mutex);
        for (auto icon = rest.rbegin(); icon != rest.rend(); ++icon)
            m_loaded.push_front(std::move(*icon));
        if (m_deliveryPosted)
            return;
        m_deliveryPosted = true;
        lock.unlock();
        if (m_shownSinceFrame < FileIconImage::newIconsPerFrame) {
            QMetaObject::invokeMethod(
                &m_context, [this] { deliver(); }, Qt::QueuedConnection);
            return;
        }
        const int wait = ++m_frameWait;
        const auto afterFrame = [this, wait] {
            if (wait != m_frameWait)
                return; // the frame or the timer came first
            ++m_frameWait;
            QObject::disconnect(m_frameEnd);
            m_shownSinceFrame = 0;
            m_drawing = nullptr;
            deliver();
        };
        if (m_drawing)
            m_frameEnd = QObject::connect(m_drawing, &QQuickWindow::afterFrameEnd, &m_context,
                                          afterFrame, Qt::QueuedConnection);
        // Also when the window hides or goes before it draws.
        QTimer::singleShot(m_drawing ? frameWaitMs : 0, &m_context, afterFrame);
    }

    QObject m_context; // deliveries are queued to it, on the GUI thread
    // GUI thread only:
    QHash<FileIconCache::SizedKey, QList<QPointer<FileIconImage>>> m_waiting;
    int m_shownSinceFrame = 0;          // icons shown since the last frame waited for
    QPointer<QQuickWindow> m_drawing;   // the window they draw in
    QMetaObject::Connection m_frameEnd; // the wait for its frame
    int m_frameWait = 0;                // counts the waits

    QMutex m_mutex; // guards the members below
    std::deque<Load> m_queue;
    QSet<FileIconCache::SizedKey> m_loading; // queued or being loaded
    std::deque<Loaded> m_loaded;
    int m_workers = 0;
    int m_freeWorkers = 0; // tasks not in a load
    bool m_deliveryPosted = false;
};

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
    load(false);
}

void FileIconImage::load(bool keepPicture) {
    const int side = m_source.isEmpty() ? 0 : pixelSide();
    m_side = side;
    // Only the lookup runs here: a hit needs no worker at all.
    if (side > 0) {
        if (const auto cached = FileIconCache::shared().find(m_source, side)) {
            show(*cached);
            return;
        }
    }
    if (!keepPicture)
        show({});
    // With no size yet, it loads once it is laid out.
    if (side == 0)
        return;
    if (const ViewKitServices* services = ViewKitServices::of(qmlEngine(this)))
        FileIconLoads::instance().request(this, {m_source, side}, services->icons());
}

int FileIconImage::pixelSide() const {
    const qreal ratio =
        window() ? window()->effectiveDevicePixelRatio() : qGuiApp->devicePixelRatio();
    const int side = qCeil(std::min(width(), height()) * ratio);
    return side > 0 ? FileIconCache::boundedSize(side) : 0;
}

void FileIconImage::loadIfLarger() {
    // A picture drawn smaller than it was loaded is scaled down in the frame;
    // a larger one would blur, so it loads again (showing the smaller meanwhile).
    if (isComponentComplete() && !m_source.isEmpty() && pixelSide() > m_side)
        load(true);
}

void FileIconImage::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    LoadingImageItem::geometryChange(newGeometry, oldGeometry);
    loadIfLarger();
}

void FileIconImage::itemChange(ItemChange change, const ItemChangeData& data) {
    LoadingImageItem::itemChange(change, data);
    if (change == ItemDevicePixelRatioHasChanged || change == ItemSceneChange)
        loadIfLarger();
}

bool FileIconImage::showLoaded(const FileIconCache::SizedKey& sized, const QImage& image) {
    if (sized.key != m_source || sized.size != m_side)
        return false;
    show(image);
    return true;
}

} // namespace Orv
