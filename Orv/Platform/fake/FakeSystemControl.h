// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/SystemControl.h"

#include <QStringList>

#include <coroutine>
#include <vector>

namespace Orv {

/// A `SystemControl` that only records which operations were started, by
/// name ("suspend", "lockScreen", … as the members are named). While
/// `setHolding(true)` is in force, operations stay unfinished until
/// `release`, so a test can tell a caller that waits from one that does not.
/// Main thread only.
class FakeSystemControl final : public SystemControl {
public:
    FakeSystemControl() = default;
    /// Releases every held operation.
    ~FakeSystemControl() override;
    FakeSystemControl(const FakeSystemControl&) = delete;
    FakeSystemControl& operator=(const FakeSystemControl&) = delete;

    QCoro::Task<> suspend() override;
    QCoro::Task<> lockScreen() override;
    /// What `setLockScreenShortcut` gave; none at first. Counted in
    /// `lockScreenShortcutReads`.
    QCoro::Task<std::optional<QString>> lockScreenShortcut() override;
    QCoro::Task<> logOut() override;
    QCoro::Task<> restart() override;
    QCoro::Task<> shutDown() override;
    QCoro::Task<> emptyTrash() override;
    QCoro::Task<> toggleDarkMode() override;
    QCoro::Task<> toggleHiddenFiles() override;
    QCoro::Task<> ejectAllDisks() override;
    QCoro::Task<> quitAllApplications() override;

    /// The keys `lockScreenShortcut` answers with.
    void setLockScreenShortcut(std::optional<QString> keys) {
        m_lockScreenShortcut = std::move(keys);
    }

    /// How often the lock keys were asked for.
    int lockScreenShortcutReads() const { return m_lockScreenShortcutReads; }

    /// The operations started so far, oldest first.
    const QStringList& calls() const { return m_calls; }

    /// Whether operations started from now on wait for `release`.
    void setHolding(bool holding) { m_holding = holding; }

    /// How many started operations wait for `release`.
    qsizetype heldCount() const { return static_cast<qsizetype>(m_held.size()); }

    /// Finishes every held operation.
    void release();

private:
    QCoro::Task<> record(QString operation);

    QStringList m_calls;
    bool m_holding = false;
    std::optional<QString> m_lockScreenShortcut;
    int m_lockScreenShortcutReads = 0;
    std::vector<std::coroutine_handle<>> m_held;
};

} // namespace Orv
