// SPDX-License-Identifier: GPL-3.0-or-later
#include "ViewKit/FileIconImage.h"

#include "Platform/DesktopIcons.h"
#include "ViewKit/FileIconCache.h"
#include "ViewKit/ViewKitServices.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QQmlEngine>
#include <QSet>

#include <deque>
#include <memory>
#include <utility>
#include <vector>

namespace Orv {

// The icon loads of the GUI thread's items, batched. A list that fills asks
// for hundreds of icons at once: each key is loaded once however many items
// wait for it, a few pool tasks work through all keys asked for, and the
// loaded icons come back to the GUI thread together, one event for all that
// are ready, instead of a task, a watcher and an event per icon. Created on
// the GUI thread; `request` and `deliver` run there, the loads on
// `FileIconCache::loaderPool`.
class FileIconLoads {
public:
    static FileIconLoads& instance() {
        // Never destroyed: pool tasks may still report to it at exit.
        static auto* loads = new FileIconLoads;
        return *loads;
    }

    // Shows the icon of `key` on `item` once it is loaded, unless the item
    // shows another source by then.
    void request(FileIconImage* item, const QString& key,
                 std::shared_ptr<const DesktopIcons> icons) {
        QList<QPointer<FileIconImage>>& waiting = m_waiting[key];
        if (!waiting.contains(item))
            waiting.append(item);
        QMutexLocker lock(&m_mutex);
        if (m_loading.contains(key))
            return;
        m_loading.insert(key);
        m_queue.push_back(Load{key, std::move(icons)});
        if (m_workers < FileIconCache::loaderPool().maxThreadCount()) {
            ++m_workers;
            FileIconCache::loaderPool().start([this] { work(); });
        }
    }

private:
    struct Load {
        QString key;
        std::shared_ptr<const DesktopIcons> icons;
    };
    struct Loaded {
        QString key;
        QImage image;
    };

    // The GUI thread's share of one delivery: items shown beyond it wait for
    // the next turn of the event loop, so a burst of arrivals never holds the
    // GUI thread long.
    static constexpr int deliveryBudgetMs = 2;

    FileIconLoads() = default;

    // A pool task: loads queued keys until none is left.
    void work() {
        for (;;) {
            Load load;
            {
                QMutexLocker lock(&m_mutex);
                if (m_queue.empty()) {
                    --m_workers;
                    return;
                }
                load = std::move(m_queue.front());
                m_queue.pop_front();
            }
            QImage image = FileIconCache::load(load.key, *load.icons);
            load.icons.reset(); // released here, not on the GUI thread
            QMutexLocker lock(&m_mutex);
            m_loading.remove(load.key);
            m_loaded.push_back(Loaded{std::move(load.key), std::move(image)});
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
        while (!loaded.empty()) {
            const Loaded icon = std::move(loaded.front());
            loaded.pop_front();
            for (const QPointer<FileIconImage>& item : m_waiting.take(icon.key)) {
                // Loaded for a source the item no longer shows: cached only.
                if (item && item->source() == icon.key)
                    item->showLoaded(icon.image);
            }
            if (budget.hasExpired() && !loaded.empty()) {
                // The rest goes first in the next delivery.
                QMutexLocker lock(&m_mutex);
                for (auto rest = loaded.rbegin(); rest != loaded.rend(); ++rest)
                    m_loaded.push_front(std::move(*rest));
                if (!m_deliveryPosted) {
                    m_deliveryPosted = true;
                    QMetaObject::invokeMethod(
                        &m_context, [this] { deliver(); }, Qt::QueuedConnection);
                }
                return;
            }
        }
    }

    QObject m_context; // deliveries are queued to it, on the GUI thread
    QHash<QString, QList<QPointer<FileIconImage>>> m_waiting; // GUI thread only

    QMutex m_mutex; // guards the members below
    std::deque<Load> m_queue;
    QSet<QString> m_loading; // queued or being loaded
    std::deque<Loaded> m_loaded;
    int m_workers = 0;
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
    if (const ViewKitServices* services = ViewKitServices::of(qmlEngine(this)))
        FileIconLoads::instance().request(this, m_source, services->icons());
}

void FileIconImage::showLoaded(const QImage& image) {
    show(image);
}

} // namespace Orv
