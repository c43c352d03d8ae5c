// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/XdgDefaultApplications.h"

#include "Platform/Freedesktop/ApplicationFolders.h"
#include "Platform/Freedesktop/DesktopApplicationScanner.h"
#include "Platform/Freedesktop/DesktopEntryFilter.h"
#include "Platform/Freedesktop/DesktopEntryParser.h"
#include "Platform/Freedesktop/MimeAppsList.h"

#include <QCoro/QCoroFuture>
#include <QDirIterator>
#include <QHash>
#include <QSet>
#include <QtConcurrent>

#include <algorithm>

namespace Orv {

namespace {

/// The installed desktop entries by id: the first file of an id, in folder
/// order, decides; each is read once, when first asked about.
class InstalledEntries {
public:
    explicit InstalledEntries(const QStringList& folders) {
        for (const QString& folder : folders) {
            QStringList paths;
            QDirIterator files(folder, {QStringLiteral("*.desktop")}, QDir::Files,
                               QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
            while (files.hasNext())
                paths.append(files.next());
            // The directory iterator promises no order. Sorting makes the choice repeatable when
            // two files of one folder give the same id.
            std::ranges::sort(paths);
            for (const QString& path : std::as_const(paths)) {
                const QString id = DesktopApplicationScanner::desktopFileId(folder, path);
                // The id is claimed before the file is read. An entry that turns out hidden or
                // broken therefore still masks a file of the same id in a later folder, and the id
                // counts as not usable.
                if (!id.isEmpty() && !m_paths.contains(id)) {
                    m_paths.insert(id, path);
                    m_order.append(id);
                }
            }
        }
    }

    /// Ids in the order found.
    const QStringList& ids() const { return m_order; }

    /// The entry of `id` when it is installed and can be started.
    const DesktopEntry* usable(const QString& id) {
        const auto path = m_paths.constFind(id);
        if (path == m_paths.cend())
            return nullptr;
        auto read = m_entries.find(id);
        // A failed read is stored as well, as an empty optional, so a broken file is not parsed
        // again on the next question.
        if (read == m_entries.end())
            read = m_entries.insert(
                id, DesktopEntryParser::readFile(*path, DesktopLocale::fromEnvironment()));
        const std::optional<DesktopEntry>& entry = *read;
        if (!entry || entry->type != u"Application" || entry->hidden || entry->exec.isEmpty())
            return nullptr;
        // The pointer leads into `m_entries`, and a later call may insert there and move the
        // values. Use it before calling `usable` again.
        return &*entry;
    }

    QString path(const QString& id) const { return m_paths.value(id); }

private:
    QHash<QString, QString> m_paths;
    // The hash has no order of its own, so this list keeps the one in which the ids were found.
    QStringList m_order;
    QHash<QString, std::optional<DesktopEntry>> m_entries;
};

} // namespace

std::optional<QString> XdgDefaultApplications::find(const QString& mimeType,
                                                    const QStringList& currentDesktops,
                                                    const QStringList& applicationFolders) {
    // The lists stay in search order, most important first, and a file that yields no list is
    // skipped.
    QList<MimeAppsList> lists;
    for (const QString& path : MimeAppsList::searchPaths(currentDesktops)) {
        if (std::optional<MimeAppsList> list = MimeAppsList::readFile(path))
            lists.append(*std::move(list));
    }
    InstalledEntries installed(applicationFolders);

    // The defaults of every list are tried before any added association. A default that is not
    // installed or cannot be started is passed over for the next, and removals are not consulted
    // here.
    for (const MimeAppsList& list : std::as_const(lists)) {
        for (const QString& id : list.defaults.value(mimeType))
            if (installed.usable(id))
                return installed.path(id);
    }
    // A removal holds for its own file and every less important one.
    QSet<QString> removed;
    for (const MimeAppsList& list : std::as_const(lists)) {
        // A file's removals are collected before its additions are tried. If the first file adds
        // an id and the second removes it, the first still returns it; if the first removes it and
        // the second adds it, it is skipped.
        for (const QString& id : list.removed.value(mimeType))
            removed.insert(id);
        for (const QString& id : list.added.value(mimeType))
            if (!removed.contains(id) && installed.usable(id))
                return installed.path(id);
    }
    // By now `removed` holds the removals of all the lists. Entries are read one at a time until
    // one matches, so this last resort can parse every installed file.
    for (const QString& id : installed.ids()) {
        if (removed.contains(id))
            continue;
        if (const DesktopEntry* entry = installed.usable(id);
            entry && entry->mimeTypes.contains(mimeType))
            return installed.path(id);
    }
    return std::nullopt;
}

QCoro::Task<std::optional<QString>> XdgDefaultApplications::desktopFileFor(QString mimeType) const {
    const ApplicationFolders folders = ApplicationFolders::fromEnvironment();
    // The XDG folders come first, so their file wins when an exported folder has the same id.
    const QStringList applicationFolders = folders.xdg + folders.exported;
    const QStringList desktops = DesktopEntryFilter::fromEnvironment().currentDesktops();
    // The environment is read above, on the calling thread; the file work runs on the pool and the
    // coroutine resumes with its result.
    co_return co_await QtConcurrent::run(&XdgDefaultApplications::find, mimeType, desktops,
                                         applicationFolders);
}

} // namespace Orv
