// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Formatting/HomeRelativePath.h"

#include <QDir>

namespace Orv {

QString homeRelativePath(const QString& folder, const QString& home) {
    const QString cleanFolder = QDir::cleanPath(folder);
    const QString cleanHome = QDir::cleanPath(home);
    if (cleanFolder == cleanHome)
        return QStringLiteral("~");
    // Home at the root would make every folder "~" something; it never is.
    if (cleanHome != u"/" && cleanFolder.startsWith(cleanHome + u'/'))
        return u'~' + cleanFolder.mid(cleanHome.size());
    return cleanFolder;
}

} // namespace Orv
