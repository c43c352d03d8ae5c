// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>

namespace Orv {

/// The desktop's file manager, asked to show files to the user. Main thread
/// only.
class FileManager {
public:
    virtual ~FileManager() = default;

    /// Opens a file manager window showing the folders that hold `paths`
    /// (absolute paths) with those items selected, as a request of the
    /// user's made at `timestamp` (an X server time, so the window may take
    /// the focus; 0 when unknown). Answers whether a file manager took the
    /// request; false when none is running or can be started.
    virtual QCoro::Task<bool> showItems(QStringList paths, quint32 timestamp) = 0;
};

} // namespace Orv
