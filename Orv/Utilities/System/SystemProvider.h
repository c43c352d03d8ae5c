// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/SearchProvider.h"
#include "Utilities/System/SystemActionResult.h"

#include <QList>

namespace Orv {

/// Finds the desktop's system commands (sleep, lock, restart, empty the
/// trash …) by a few letters of their title or keywords. Holds a fixed
/// table of rows, whose lock row learns the desktop's lock keys once they
/// are read. Main thread only.
class SystemProvider final : public SearchProvider {
public:
    /// The provider with the standard table (`standardActions`).
    SystemProvider();

    /// The ten rows, in the order matching rows are returned: sleep, lock
    /// screen, dark mode, empty trash, hidden files, eject all, quit all,
    /// restart, shut down, log out.
    static QList<SystemActionResult> standardActions();

    /// "orv.system".
    QString id() const override;
    /// 35.
    int priority() const override;
    /// The rows `SystemActionResult::matches` keeps, in table order; none for
    /// a blank query. Answers at once.
    QCoro::Task<SearchResultList> search(SearchQuery query) override;

    /// The table the provider searches.
    const QList<SystemActionResult>& actions() const { return m_actions; }

    /// Shows the row of `commandID` over `subtitle` from the next search on.
    void setSubtitle(const CommandID& commandID, const QString& subtitle);

    /// The lock row's subtitle: "Lock immediately", naming the keys the
    /// desktop itself locks with when it has them ("… — same as Super+L").
    static QString lockScreenSubtitle(const std::optional<QString>& desktopKeys);

private:
    QList<SystemActionResult> m_actions;
};

} // namespace Orv
