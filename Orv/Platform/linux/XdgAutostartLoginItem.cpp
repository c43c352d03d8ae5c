// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/XdgAutostartLoginItem.h"

#include "Core/Storage/AtomicFile.h"
#include "Platform/Freedesktop/DesktopEntryParser.h"
#include "Platform/Freedesktop/DesktopExecLine.h"
#include "Platform/Freedesktop/DesktopLocale.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <utility>

namespace Orv {

namespace {

// Whether the "[Desktop Entry]" group of `content` switches autostart off
// the GNOME way; the parser does not keep that key.
bool gnomeAutostartDisabled(const QByteArray& content) {
    // Only lines below a "[Desktop Entry]" header count, so the same key in another group, such as
    // an action's, has no effect.
    bool inEntry = false;
    for (const QByteArray& rawLine : content.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.startsWith('[')) {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        if (!inEntry)
            continue;
        const qsizetype equals = line.indexOf('=');
        // Spaces around the equals sign are trimmed on both sides, so "X-GNOME-Autostart-enabled =
        // false" matches too. The comparison is case-sensitive: a value of "False" leaves
        // autostart on.
        if (equals > 0 && line.left(equals).trimmed() == "X-GNOME-Autostart-enabled" &&
            line.mid(equals + 1).trimmed() == "false")
            return true;
    }
    return false;
}

} // namespace

XdgAutostartLoginItem::XdgAutostartLoginItem(QString entryPath, QByteArray desktopEntry,
                                             QString program)
    : m_entryPath(std::move(entryPath))
    , m_desktopEntry(std::move(desktopEntry))
    , m_program(std::move(program)) {}

QString XdgAutostartLoginItem::defaultEntryPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/orv.desktop");
}

QByteArray XdgAutostartLoginItem::entryStarting(const QByteArray& desktopEntry,
                                                const QString& program) {
    // Quoting comes first and string escaping second because a reader undoes them in the opposite
    // order: it unescapes the value, then splits it into arguments. Swapping the two would damage
    // paths with backslashes or quotes.
    const QByteArray exec =
        "Exec=" + escapeDesktopStringValue(quoteDesktopExecArgument(program)).toUtf8();
    QByteArrayList lines;
    bool inEntry = false;
    bool written = false;
    for (const QByteArray& line : desktopEntry.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith('[')) {
            // The entry group ends here without an Exec line. It has to go in before the next
            // header, since after it the key would belong to that other group.
            if (inEntry && !written) {
                lines.append(exec);
                written = true;
            }
            inEntry = trimmed == "[Desktop Entry]";
        } else if (inEntry && trimmed.startsWith("Exec") &&
                   trimmed.mid(4).trimmed().startsWith('=')) {
            // The first Exec line is replaced in place and further ones are dropped, so the group
            // keeps a single one. A key such as "ExecFoo" is not caught, as "=" must follow "Exec"
            // directly or after spaces.
            if (!written)
                lines.append(exec);
            written = true;
            continue;
        }
        lines.append(line);
    }
    // Splitting text that ends in a line feed leaves an empty last element. Trailing blanks go, so
    // that an Exec line appended below follows the last key and the result ends in one line feed.
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    if (!written)
        lines.append(exec);
    return lines.join('\n') + '\n';
}

LoginItemService::Status XdgAutostartLoginItem::status() const {
    QFile file(m_entryPath);
    if (!QFileInfo(m_entryPath).isFile() || !file.open(QIODevice::ReadOnly))
        return Status::notRegistered;
    // Reading one byte past the limit tells a file of exactly the maximum size from a larger one
    // without loading the whole of it.
    const QByteArray content = file.read(DesktopEntryParser::maxFileSize + 1);
    if (content.size() > DesktopEntryParser::maxFileSize)
        return Status::notRegistered;
    const auto entry = DesktopEntryParser::parse(content, DesktopLocale());
    if (!entry || entry->hidden || gnomeAutostartDisabled(content))
        return Status::notRegistered;
    return Status::enabled;
}

std::optional<QString> XdgAutostartLoginItem::registerItem() {
    const QString folder = QFileInfo(m_entryPath).absolutePath();
    // This succeeds as well when the folder already exists.
    if (!QDir().mkpath(folder))
        return QStringLiteral("cannot create the folder %1").arg(folder);
    return AtomicFile::write(m_entryPath, entryStarting(m_desktopEntry, m_program));
}

std::optional<QString> XdgAutostartLoginItem::unregisterItem() {
    const QByteArray path = QFile::encodeName(m_entryPath);
    // A file that is already gone counts as success, so switching off twice reports no error. A
    // symbolic link at this path is itself removed, not its target.
    if (::unlink(path.constData()) == 0 || errno == ENOENT)
        return std::nullopt;
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace Orv
