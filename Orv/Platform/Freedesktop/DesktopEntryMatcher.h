// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Freedesktop/DesktopEntryFields.h"

#include <QHash>
#include <QList>

#include <functional>

namespace Orv {

/// Finds the desktop entry a window belongs to. The rules, first hit wins:
/// 1. the entry's StartupWMClass equals the window's WM_CLASS class, or else
///    its instance;
/// 2. the window's WM_CLASS (class, else instance) equals the entry's
///    desktop-file id, ignoring case;
/// 3. it equals the file name of the entry's Exec program, ignoring case;
/// 4. the program the window's process runs (/proc/<pid>/exe) is the entry's
///    TryExec or Exec program, both resolved to their real paths.
/// Within one rule the earlier entry in the list wins.
///
/// Building resolves the entries' programs on the file system; matching
/// touches nothing but the built tables. Build on any thread; a built
/// matcher may be read from several threads.
class DesktopEntryMatcher {
public:
    /// Turns a program as a desktop entry names it (a name looked up on PATH
    /// or an absolute path) into its real absolute path; empty when there is
    /// no such executable.
    using ResolveProgram = std::function<QString(const QString& program)>;

    /// The real path of `program`, looked up on PATH when it is a bare name,
    /// with every symbolic link followed; empty when it is not found.
    static QString resolveOnPath(const QString& program);

    /// A matcher that matches nothing.
    DesktopEntryMatcher() = default;

    /// A matcher over `entries`, resolving their programs with `resolve`.
    explicit DesktopEntryMatcher(QList<DesktopEntryFields> entries,
                                 const ResolveProgram& resolve = &resolveOnPath);

    /// The entry of a window whose WM_CLASS is (`wmInstance`, `wmClass`) and
    /// whose process runs `executable` (empty when unknown); null when no
    /// entry matches. The pointer lives as long as this matcher.
    const DesktopEntryFields* match(const QString& wmInstance, const QString& wmClass,
                                    const QString& executable) const;

private:
    const DesktopEntryFields* find(const QHash<QString, qsizetype>& table,
                                   const QString& key) const;

    QList<DesktopEntryFields> m_entries;
    QHash<QString, qsizetype> m_byStartupWMClass;
    QHash<QString, qsizetype> m_byDesktopID;  // lower case
    QHash<QString, qsizetype> m_byExecName;   // lower case
    QHash<QString, qsizetype> m_byExecutable; // resolved paths of TryExec and Exec
};

} // namespace Orv
