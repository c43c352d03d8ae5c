// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/DesktopApplicationScanner.h"

#include "Platform/DesktopEntryParser.h"
#include "Platform/DesktopExecLine.h"
#include "Platform/ExecutableSearch.h"

#include <QDir>
#include <QFileInfo>

namespace Orv {

namespace {

// Walks application folders in the order given and hands each launchable desktop entry to a
// visitor. `scan` sets up one `Walk`, whose state spans all the folders: `walkFolder` recurses,
// and `readFile` settles each id once, so an earlier folder's entry wins over a later one with the
// same id. A winner that cannot be launched still hides the later ones, and its id is returned so
// that a following scan can be told to skip it. A visitor that returns false ends the walk.
const QString desktopSuffix = QStringLiteral(".desktop");

struct Walk {
    const DesktopLocale& locale;
    const DesktopEntryFilter& filter;
    const DesktopApplicationScanner::Visitor& found;
    ExecutableSearch programs;
    QSet<QString> decided;       // every id whose winner was read
    QSet<QString> masked;        // ids decided against by this scan
    QSet<QString> walkedFolders; // canonical paths, so link loops end
    bool stopped = false;

    void walkFolder(const QString& root, const QString& folder) {
        const QString canonical = QFileInfo(folder).canonicalFilePath();
        if (canonical.isEmpty() || walkedFolders.contains(canonical))
            return;
        walkedFolders.insert(canonical);
        // Sorting by name fixes which file wins when two in one root share an id, as `a-b.desktop`
        // and `a/b.desktop` do.
        const QFileInfoList items =
            QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& item : items) {
            if (stopped)
                return;
            if (item.isDir()) {
                walkFolder(root, item.filePath());
            } else if (item.fileName().endsWith(desktopSuffix)) {
                readFile(root, item.filePath());
            }
        }
    }

    void readFile(const QString& root, const QString& path) {
        const QString id = DesktopApplicationScanner::desktopFileId(root, path);
        if (id.isEmpty() || decided.contains(id))
            return;
        std::optional<DesktopEntry> entry = DesktopEntryParser::readFile(path, locale);
        if (!entry)
            return;
        // Reached only once the entry was read: a file that gives no entry leaves its id open for
        // a later folder.
        decided.insert(id);
        if (!filter.isLaunchable(*entry, programs)) {
            masked.insert(id);
            return;
        }
        // Stays empty when no program is named or found; the application is reported all the same.
        std::optional<QString> executable;
        if (const std::optional<QString> program = desktopExecProgram(entry->exec))
            executable = programs.find(*program);
        if (!found(DesktopApplication{id, QDir::cleanPath(path), std::move(*entry),
                                      std::move(executable)}))
            stopped = true;
    }
};

} // namespace

DesktopApplicationScanner::DesktopApplicationScanner(DesktopLocale locale,
                                                     DesktopEntryFilter filter)
    : m_locale(std::move(locale))
    , m_filter(std::move(filter)) {}

QSet<QString> DesktopApplicationScanner::scan(const QStringList& folders,
                                              const QSet<QString>& maskedIds,
                                              const Visitor& found) const {
    // `maskedIds` seeds `decided`, not `masked`, so those ids are skipped but do not appear in the
    // result.
    Walk walk{m_locale, m_filter, found, ExecutableSearch::fromEnvironment(), maskedIds, {}, {}};
    for (const QString& folder : folders) {
        if (walk.stopped)
            break;
        walk.walkFolder(QDir::cleanPath(folder), QDir::cleanPath(folder));
    }
    return walk.masked;
}

QList<DesktopApplication> DesktopApplicationScanner::scanAll(const QStringList& folders) const {
    QList<DesktopApplication> applications;
    scan(folders, {}, [&applications](const DesktopApplication& application) {
        applications.append(application);
        return true;
    });
    return applications;
}

QString DesktopApplicationScanner::desktopFileId(const QString& folder, const QString& filePath) {
    // The closing slash keeps a sibling such as `/x/applications2` from passing as a path inside
    // `/x/applications`.
    const QString root = QDir::cleanPath(folder) + u'/';
    const QString path = QDir::cleanPath(filePath);
    if (!path.startsWith(root) || !path.endsWith(desktopSuffix) ||
        path.size() == root.size() + desktopSuffix.size())
        return {};
    // Subfolders become part of the id, which keeps its suffix: `kde/foo.desktop` below the root
    // gives `kde-foo.desktop`.
    QString id = path.mid(root.size());
    id.replace(u'/', u'-');
    return id;
}

} // namespace Orv
