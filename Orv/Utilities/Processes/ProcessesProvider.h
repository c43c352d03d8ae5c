// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/SearchProvider.h"
#include "Platform/RunningApp.h"

#include <memory>

namespace Orv {

class ProcessResult;
class RunningApps;

/// The running applications of `apps` that a process command lists: all but
/// the one with `ownPid`, those whose name or desktop-file id contains
/// `filter` (ignoring case) when it is not empty, sorted by name in
/// code-point order (capitals first, an unnamed one first of all). Pure; any
/// thread.
QList<std::shared_ptr<const ProcessResult>>
listProcessResults(const QList<RunningApp>& apps, qint32 ownPid, const QString& filter);

/// Answers "kill" and "quit" queries with one row per running application.
/// Reads the running applications' snapshot, so no search waits on the
/// display server. Main thread only.
class ProcessesProvider final : public SearchProvider {
public:
    /// Lists the applications of `apps` (which must outlive the provider),
    /// never the one with `ownPid`.
    ProcessesProvider(const RunningApps& apps, qint32 ownPid);

    /// "orv.processes".
    QString id() const override;
    /// 34.
    int priority() const override;
    QCoro::Task<SearchResultList> search(SearchQuery query) override;

private:
    const RunningApps& m_apps;
    qint32 m_ownPid = 0;
};

} // namespace Orv
