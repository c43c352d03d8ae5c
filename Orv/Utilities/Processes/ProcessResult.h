// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/SearchResult.h"
#include "Platform/ProcessIdentity.h"

#include <optional>

namespace Orv {

/// One running application offered to be quit. Return quits it politely;
/// its actions quit it or force it to quit. Both carry the process as it was
/// listed (pid and start time), so a pid that another program holds by the
/// time the user presses Return is left alone. Immutable; main thread.
class ProcessResult final : public SearchResult {
public:
    /// The row of `process`, named `appName` ("Unknown" when empty), with its
    /// desktop-file id and `.desktop` path when known.
    ProcessResult(ProcessIdentity process, QString appName, std::optional<QString> desktopID,
                  std::optional<QString> iconPath);

    /// The process as listed.
    const ProcessIdentity& process() const { return m_process; }
    /// The application's name, or "Unknown".
    const QString& appName() const { return m_appName; }
    /// The desktop-file id, when known.
    const std::optional<QString>& desktopID() const { return m_desktopID; }
    /// The `.desktop` file's path, when known.
    const std::optional<QString>& iconPath() const { return m_iconPath; }

    /// The default row's "Quit App" badge.
    QVariant rowData() const override;
    /// "orv.processes." and the pid.
    QString id() const override;
    QString title() const override;
    /// "PID " and the pid.
    std::optional<QString> subtitle() const override;
    /// The application's icon by desktop id, else its file, else "app.badge".
    ResultIcon icon() const override;
    /// "orv.processes.terminate" with the `ProcessIdentity`.
    CommandInvocation primaryInvocation() const override;
    /// "Quit".
    QString primaryActionTitle() const override;
    /// Quit (Return) and Force Quit (Command-Delete).
    QList<ResultAction> actions() const override;
    /// "orv.processes.kill." and the desktop id, else the lower-case name, so
    /// usage outlives the process.
    QString usageKey() const override;
    /// Above zero for every query the provider answers; see the .cpp.
    double score(const SearchQuery& query) const override;

private:
    ProcessIdentity m_process;
    QString m_appName;
    std::optional<QString> m_desktopID;
    std::optional<QString> m_iconPath;
};

} // namespace Orv
