// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/fake/FakeDesktopIcons.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QThread>

namespace Orv {

// File and application requests become keys that go through answer, which records the load, waits
// while it is held, and paints a square in the key's colour. Theme icons skip that path, so they
// are neither recorded nor held. One mutex guards the shared state, and the wait condition gives
// it up while a load sleeps, so the test can release it. Destruction releases whatever is still
// held.
FakeDesktopIcons::~FakeDesktopIcons() {
    releaseAll();
}

QColor FakeDesktopIcons::colorFor(const QString& key) {
    const QByteArray hash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1);
    // The casts matter where char is signed: a byte such as 0xF0 would become negative, outside
    // the range of a colour component.
    return QColor(quint8(hash[0]), quint8(hash[1]), quint8(hash[2]));
}

QImage FakeDesktopIcons::themeIcon(const QString& name, int pixelSize) const {
    {
        QMutexLocker lock(&m_mutex);
        // An unset list means every icon exists; a list set to empty means none does.
        if (m_themeIcons && !m_themeIcons->contains(name))
            return {};
    }
    QImage image(pixelSize, pixelSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(colorFor(QStringLiteral("theme:") + name));
    return image;
}

QImage FakeDesktopIcons::fileIcon(const QString& path, int pixelSize) const {
    return answer(path, pixelSize);
}

QImage FakeDesktopIcons::applicationIcon(const QString& desktopId, int pixelSize) const {
    return answer(QStringLiteral("app:") + desktopId, pixelSize);
}

QImage FakeDesktopIcons::answer(const QString& key, int pixelSize) const {
    {
        QMutexLocker lock(&m_mutex);
        m_loads << key;
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            m_loadedOnMainThread = true;
        // Loads that need not wait are counted too, but they drop out before the mutex is
        // unlocked, so heldCount sees only sleeping ones.
        ++m_held;
        // Every release wakes all sleepers, so each checks again for its own key.
        while (m_holding && !m_releasedKeys.contains(key))
            m_released.wait(&m_mutex);
        --m_held;
    }
    QImage image(pixelSize, pixelSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(colorFor(key));
    return image;
}

void FakeDesktopIcons::setThemeIcons(const QStringList& names) {
    QMutexLocker lock(&m_mutex);
    m_themeIcons = QSet<QString>(names.cbegin(), names.cend());
}

void FakeDesktopIcons::holdLoads() {
    QMutexLocker lock(&m_mutex);
    m_holding = true;
}

void FakeDesktopIcons::release(const QString& key) {
    QMutexLocker lock(&m_mutex);
    // The key is kept, so later loads of it pass even after another holdLoads.
    m_releasedKeys.insert(key);
    m_released.wakeAll();
}

void FakeDesktopIcons::releaseAll() {
    QMutexLocker lock(&m_mutex);
    m_holding = false;
    m_released.wakeAll();
}

QStringList FakeDesktopIcons::loads() const {
    QMutexLocker lock(&m_mutex);
    return m_loads;
}

int FakeDesktopIcons::heldCount() const {
    QMutexLocker lock(&m_mutex);
    return m_held;
}

bool FakeDesktopIcons::loadedOnMainThread() const {
    QMutexLocker lock(&m_mutex);
    return m_loadedOnMainThread;
}

} // namespace Orv
