// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/SingleInstance.h"

#include "Core/Storage/PrivateTempFolder.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Orv {

// Ties an flock on a per-display file to the life of an object. `acquire` ends in one of three
// ways: an object with the locked descriptor, null when the lock is held elsewhere, or an object
// with descriptor -1 when locking failed for another reason, so that the start goes on unguarded.
SingleInstance::SingleInstance(int descriptor)
    : m_descriptor(descriptor) {}

SingleInstance::~SingleInstance() {
    if (m_descriptor >= 0)
        close(m_descriptor);
}

std::unique_ptr<SingleInstance> SingleInstance::acquire(const QString& display) {
    const std::optional<QString> folder = PrivateTempFolder::ensure();
    if (!folder)
        return std::unique_ptr<SingleInstance>(new SingleInstance(-1));
    QString name = display.isEmpty() ? QStringLiteral("none") : display;
    // A slash would be read as a folder separator: "/tmp/x:0" becomes "_tmp_x:0".
    name.replace(u'/', u'_');
    const QByteArray path = QFile::encodeName(*folder + u"/instance-" + name + u".lock");
    // The lock belongs to the open file description, so a started program that inherited the
    // descriptor would keep it held after Orv ended; O_CLOEXEC prevents that.
    const int descriptor = open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0)
        return std::unique_ptr<SingleInstance>(new SingleInstance(-1));
    int locked = -1;
    do {
        locked = flock(descriptor, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        // Read errno before `close`, which may overwrite it.
        const bool heldElsewhere = errno == EWOULDBLOCK;
        close(descriptor);
        if (heldElsewhere)
            return nullptr;
        return std::unique_ptr<SingleInstance>(new SingleInstance(-1));
    }
    return std::unique_ptr<SingleInstance>(new SingleInstance(descriptor));
}

} // namespace Orv
