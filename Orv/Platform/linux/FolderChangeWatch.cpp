// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/FolderChangeWatch.h"

#include <QFile>

#include <cerrno>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace Orv {

namespace {

// Everything that changes what a folder lists or what its files hold; opening
// and reading are left out, so a scan does not wake the next one.
constexpr uint32_t changeMask = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE |
                                IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF |
                                IN_ONLYDIR;

// File systems whose every change passes through this kernel, where inotify
// misses nothing. Network and FUSE mounts change behind its back.
bool isLocalFileSystem(const QByteArray& path) {
    struct statfs info {};
    if (::statfs(path.constData(), &info) != 0)
        return false;
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0xEF53:     // ext2, ext3, ext4
    case 0x58465342: // xfs
    case 0x9123683E: // btrfs
    case 0x01021994: // tmpfs
    case 0xF2F52010: // f2fs
    case 0x2FC12FC1: // zfs
    case 0x794C7630: // overlayfs
        return true;
    default:
        return false;
    }
}

} // namespace

FolderChangeWatch::FolderChangeWatch()
    : m_descriptor(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

FolderChangeWatch::~FolderChangeWatch() {
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

bool FolderChangeWatch::watch(const QStringList& folders) {
    if (m_descriptor < 0)
        return false;
    bool alreadyWatched = m_covered;
    bool covered = true;
    QHash<int, QString> watches;
    for (const QString& folder : folders) {
        const QByteArray path = QFile::encodeName(folder);
        const int watch = isLocalFileSystem(path)
                              ? ::inotify_add_watch(m_descriptor, path.constData(), changeMask)
                              : -1;
        if (watch < 0) {
            covered = false;
            continue;
        }
        // The same folder answers with the same descriptor; a folder put in
        // its place answers with a new one.
        alreadyWatched = alreadyWatched && m_watches.contains(watch);
        watches.insert(watch, folder);
    }
    for (auto old = m_watches.cbegin(); old != m_watches.cend(); ++old) {
        if (!watches.contains(old.key()))
            ::inotify_rm_watch(m_descriptor, old.key());
    }
    m_watches = std::move(watches);
    m_covered = covered;
    return covered && alreadyWatched;
}

bool FolderChangeWatch::takeChanges(QSet<QString>* touched) {
    if (m_descriptor < 0)
        return true;
    bool changed = !m_covered;
    alignas(inotify_event) char buffer[16 * 1024];
    while (true) {
        const ssize_t got = ::read(m_descriptor, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                changed = true;
                continue;
            }
            // What is left of a watch given up on purpose.
            if ((event->mask & IN_IGNORED) && !m_watches.contains(event->wd))
                continue;
            changed = true;
            if (touched && event->len > 0 && m_watches.contains(event->wd))
                touched->insert(m_watches.value(event->wd) + QLatin1Char('/') +
                                QFile::decodeName(event->name));
            // A folder moved or gone: its watch follows the old folder, not
            // the path, so the next `watch` must start over.
            if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
                if (m_watches.remove(event->wd) && !(event->mask & IN_IGNORED))
                    ::inotify_rm_watch(m_descriptor, event->wd);
                m_covered = false;
            }
        }
    }
    return changed;
}

} // namespace Orv
