// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clipboard/Monitor/CopiedFiles.h"

#include <QUrl>

namespace Orv {

// Turns the lists of copied files that other programs offer into local paths. Both functions end
// in the same line parser: the file manager form only checks and strips its first line, then hands
// on the remaining bytes.
std::optional<QStringList> CopiedFiles::fromUriList(const QByteArray& list) {
    QStringList paths;
    for (QByteArray line : list.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        QUrl url = QUrl::fromEncoded(line, QUrl::StrictMode);
        if (!url.isValid() || url.isRelative())
            continue;
        if (url.host() == QLatin1String("localhost"))
            url.setHost({});
        // One link that is not a file of this machine makes the copy a text.
        if (!url.isLocalFile() || !url.host().isEmpty())
            return std::nullopt;
        const QString path = url.toLocalFile();
        if (path.isEmpty())
            continue;
        paths.append(path);
    }
    if (paths.isEmpty())
        return std::nullopt;
    return paths;
}

std::optional<QStringList> CopiedFiles::fromFileManagerList(const QByteArray& list) {
    const qsizetype lineEnd = list.indexOf('\n');
    const QByteArray operation = list.first(lineEnd < 0 ? list.size() : lineEnd).trimmed();
    // Without a line feed no list follows the operation, so a lone "copy" gives none.
    if (lineEnd < 0 || (operation != "copy" && operation != "cut"))
        return std::nullopt;
    return fromUriList(list.sliced(lineEnd + 1));
}

} // namespace Orv
