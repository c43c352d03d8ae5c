// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/BackgroundPixmaps.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>
#include <QWindow>

#include <algorithm>

namespace Orv {

/// A display server in memory, for tests: keeps the uploaded pictures and
/// records every call in order, with the thread each upload ran on.
/// `upload` any thread, the rest main thread only.
class FakeBackgroundPixmaps final : public BackgroundPixmaps {
public:
    /// One call, as it was made.
    struct Call {
        enum Kind { Upload, SetBackground, Release };
        Kind kind = Upload;
        Pixmap pixmap = none;
        /// SetBackground's window.
        quintptr window = 0;
        /// Whether an upload ran on the main thread.
        bool onMainThread = false;
        /// Whether SetBackground's window was shown then.
        bool windowShown = false;
        friend bool operator==(const Call&, const Call&) = default;
    };

    Pixmap upload(const QImage& picture) override {
        const bool onMainThread =
            QThread::currentThread() == QCoreApplication::instance()->thread();
        QMutexLocker locker(&m_mutex);
        while (m_holdingUploads)
            m_uploadsLetGo.wait(locker.mutex());
        if (m_refuses || picture.isNull()) {
            m_calls.append({Call::Upload, none, 0, onMainThread});
            return none;
        }
        const Pixmap pixmap = ++m_lastPixmap;
        m_held.insert(pixmap, picture.copy());
        m_calls.append({Call::Upload, pixmap, 0, onMainThread});
        return pixmap;
    }
    void setBackground(quintptr window, Pixmap pixmap) override {
        const auto windows = QGuiApplication::allWindows();
        const bool shown = std::ranges::any_of(windows, [window](const QWindow* candidate) {
            return candidate->handle() && candidate->winId() == window && candidate->isVisible();
        });
        const QMutexLocker locker(&m_mutex);
        m_calls.append({Call::SetBackground, pixmap, window, false, shown});
        if (pixmap == none)
            m_backgrounds.remove(window);
        else
            m_backgrounds.insert(window, m_held.value(pixmap));
    }
    void release(Pixmap pixmap) override {
        const QMutexLocker locker(&m_mutex);
        m_calls.append({Call::Release, pixmap, 0, false});
        m_held.remove(pixmap);
    }

    /// Makes every later upload fail.
    void setRefuses(bool refuses) {
        const QMutexLocker locker(&m_mutex);
        m_refuses = refuses;
    }
    /// Makes uploads wait, from now until this is called with false.
    void setHoldingUploads(bool holding) {
        const QMutexLocker locker(&m_mutex);
        m_holdingUploads = holding;
        if (!holding)
            m_uploadsLetGo.wakeAll();
    }
    /// Every call so far, in order.
    QList<Call> calls() const {
        const QMutexLocker locker(&m_mutex);
        return m_calls;
    }
    /// The pictures uploaded and not yet released.
    QHash<Pixmap, QImage> held() const {
        const QMutexLocker locker(&m_mutex);
        return m_held;
    }
    /// What `window` shows as its background (a copy taken when it was
    /// set, so a release after leaves it); null when none.
    QImage background(quintptr window) const {
        const QMutexLocker locker(&m_mutex);
        return m_backgrounds.value(window);
    }

private:
    mutable QMutex m_mutex;
    QList<Call> m_calls;
    QHash<Pixmap, QImage> m_held;
    QHash<quintptr, QImage> m_backgrounds;
    Pixmap m_lastPixmap = none;
    QWaitCondition m_uploadsLetGo;
    bool m_refuses = false;
    bool m_holdingUploads = false;
};

} // namespace Orv
