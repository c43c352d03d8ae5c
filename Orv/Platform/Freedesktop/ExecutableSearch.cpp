// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/Freedesktop/ExecutableSearch.h"

#include <QDir>
#include <QFile>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Orv {

namespace {

bool isExecutableFile(const QString& path) {
    const QByteArray encoded = QFile::encodeName(path);
    struct stat info = {};
    return ::stat(encoded.constData(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(encoded.constData(), X_OK) == 0;
}

} // namespace

ExecutableSearch::ExecutableSearch(QStringList folders) {
    for (const QString& folder : folders) {
        if (QDir::isAbsolutePath(folder))
            m_folders.append(QDir::cleanPath(folder));
    }
}

ExecutableSearch ExecutableSearch::fromEnvironment() {
    return ExecutableSearch(qEnvironmentVariable("PATH").split(u':', Qt::SkipEmptyParts));
}

std::optional<QString> ExecutableSearch::find(const QString& program) {
    if (program.isEmpty())
        return std::nullopt;
    const auto known = m_found.constFind(program);
    if (known != m_found.cend())
        return *known;
    std::optional<QString> found;
    if (QDir::isAbsolutePath(program)) {
        if (isExecutableFile(program))
            found = QDir::cleanPath(program);
    } else if (!program.contains(u'/')) {
        const QByteArray name = QFile::encodeName(program);
        for (const QString& folder : std::as_const(m_folders)) {
            // A listed name that is no executable (a data file, a folder)
            // does not end the search, as in a shell.
            if (namesIn(folder).contains(name) && isExecutableFile(folder + u'/' + program)) {
                found = folder + u'/' + program;
                break;
            }
        }
    }
    m_found.insert(program, found);
    return found;
}

const QSet<QByteArray>& ExecutableSearch::namesIn(const QString& folder) {
    auto listed = m_names.find(folder);
    if (listed != m_names.end())
        return *listed;
    // readdir alone, no file check per name: /usr/bin holds thousands. The
    // names are kept as the file system gives them; decoding each would
    // cost more than the listing.
    QSet<QByteArray> names;
    if (DIR* dir = ::opendir(QFile::encodeName(folder).constData())) {
        while (const dirent* item = ::readdir(dir)) {
            if (item->d_name[0] != '.')
                names.insert(QByteArray(item->d_name));
        }
        ::closedir(dir);
    }
    return *m_names.insert(folder, std::move(names));
}

} // namespace Orv
