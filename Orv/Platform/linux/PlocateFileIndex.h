// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/FileIndex.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>

namespace Orv {

/// The file index of `plocate`, the database `updatedb` keeps.
///
/// Every request starts `plocate` itself, with an argument list and no
/// shell, as `plocate [-d DATABASE] -b -i -0 -- NAME`
/// with the wildcard characters of NAME escaped, so the name is one literal
/// argument however it is spelt. The output is read as it comes; each path is
/// cleaned (no "." or "..") before paths outside the folder are skipped, a
/// relative one or one of PATH_MAX bytes or more is dropped (so memory stays
/// bounded however long a path runs), and the program is stopped as soon as
/// enough paths are read or when the time limit runs out. The program is
/// looked up on `PATH` until it is found, then kept. Without `plocate` every
/// request answers nothing, and the first one logs
/// "orv: file search needs plocate, which is not installed". Any thread; a
/// request blocks its thread for at most about the time limit.
class PlocateFileIndex final : public FileIndex {
public:
    /// How long one request may take before `plocate` is stopped.
    static constexpr std::chrono::milliseconds defaultTimeout{2000};

    /// Asks `databasePath`, or `plocate`'s own databases when it is empty;
    /// stops each request after `timeout`.
    explicit PlocateFileIndex(QString databasePath = {},
                              std::chrono::milliseconds timeout = defaultTimeout);

    QStringList findByName(const QString& name, const QString& folder, int count) const override;
    /// `notInstalled` without `plocate` on `PATH`; `noDatabase` while the
    /// database asked (plocate's own, "/var/lib/plocate/plocate.db", when
    /// none was given) does not exist, as before the first `updatedb`.
    Availability availability() const override;

    /// The arguments of a request for `name` in `databasePath` (none for the
    /// default databases). Pure; any thread.
    static QStringList arguments(const QString& databasePath, const QString& name);

    /// `name` with a backslash before each of `*`, `?`, `[`, `]` and `\`, so
    /// `plocate` reads it as plain text to look for in names. Pure; any
    /// thread.
    static QString escapeWildcards(const QString& name);

private:
    /// The `plocate` on `PATH`: looked up until found, then kept.
    std::optional<QString> program() const;

    QString m_databasePath;
    std::chrono::milliseconds m_timeout;
    mutable std::mutex m_programMutex;
    mutable std::optional<QString> m_program;
    mutable std::atomic_bool m_reportedMissing{false};
};

} // namespace Orv
