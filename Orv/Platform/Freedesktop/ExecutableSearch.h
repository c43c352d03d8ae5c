// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace Orv {

/// Finds programs the way a shell does, along `PATH`. Each folder is listed
/// once and each answer kept, so a scan of a thousand entries costs a few
/// folder reads instead of a file check per folder and entry. Keep one for
/// one scan: it does not notice programs installed meanwhile. One thread at
/// a time.
class ExecutableSearch {
public:
    /// Searches `folders`, in order; relative ones are skipped.
    explicit ExecutableSearch(QStringList folders);

    /// Searches the folders of `PATH` as it is now.
    static ExecutableSearch fromEnvironment();

    /// The absolute path of `program`: itself when absolute, else the first
    /// match in the folders; none unless it names an executable file (a
    /// symbolic link to one counts). A relative name with a "/" is never found.
    std::optional<QString> find(const QString& program);

private:
    const QSet<QByteArray>& namesIn(const QString& folder);

    QStringList m_folders;
    QHash<QString, QSet<QByteArray>> m_names;
    QHash<QString, std::optional<QString>> m_found;
};

} // namespace Orv
