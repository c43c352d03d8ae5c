// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Files/FileSearchPaths.h"

#include <QStringView>

#include <array>

namespace Orv {

namespace {

// Folders whose content is the system's or an application's, not the user's.
constexpr std::array<QStringView, 9> noisyFragments = {
    u"/Library/Application Support/",
    u"/Library/Application Scripts/",
    u"/Library/Caches/",
    u"/Library/Containers/",
    u"/Library/Group Containers/",
    u"/Library/HTTPStorages/",
    u"/Library/Android/sdk/",
    u"/Library/Developer/Xcode/DerivedData/",
    u"/node_modules/",
};

// The noisy folders and, besides, synced storage, logs and the trash.
constexpr std::array<QStringView, 4> unsearchableFragments = {
    u"/Library/Mobile Documents/",
    u"/.Trash/",
    u"/Library/CloudStorage/",
    u"/Library/Logs/",
};

bool containsAny(QStringView path, const auto& fragments) {
    for (QStringView fragment : fragments) {
        if (path.contains(fragment))
            return true;
    }
    return false;
}

QStringView lastComponent(QStringView path) {
    return path.sliced(path.lastIndexOf(u'/') + 1);
}

bool hasHiddenComponent(QStringView path) {
    for (QStringView component : path.tokenize(u'/', Qt::SkipEmptyParts)) {
        if (component.startsWith(u'.'))
            return true;
    }
    return false;
}

} // namespace

bool isSearchablePath(const QString& path, const QString& home) {
    if (containsAny(path, unsearchableFragments) || isNoisyPath(path))
        return false;
    // The index lists the hidden folders below home too (caches, the trash,
    // configuration); the folders above home are the system's business.
    QStringView below = path;
    if (!home.isEmpty() && path.startsWith(home) &&
        (path.size() == home.size() || path.at(home.size()) == u'/' || home.endsWith(u'/')))
        below = QStringView(path).sliced(home.size());
    return !hasHiddenComponent(below);
}

bool isNoisyPath(const QString& path) {
    return containsAny(path, noisyFragments) || lastComponent(path).startsWith(u"com.apple.");
}

} // namespace Orv
