// SPDX-License-Identifier: GPL-3.0-or-later
#include "Windows/Switcher/SwitcherRows.h"

#include <QHash>

namespace Orv {

const QList<SwitcherRows::Row>& SwitcherRows::rowsFor(const QList<OpenWindow>& windows) {
    // The list is read again at most every 0.2 s and mostly comes back as
    // it was: then nothing is made.
    if (windows.isSharedWith(m_windows))
        return m_rows;
    if (windows == m_windows) {
        m_windows = windows;
        return m_rows;
    }
    QHash<quint32, qsizetype> before;
    before.reserve(m_windows.size());
    for (qsizetype index = 0; index < m_windows.size(); ++index)
        before.insert(m_windows.at(index).id, index);
    QList<Row> rows;
    rows.reserve(windows.size());
    for (const OpenWindow& window : windows) {
        const auto found = before.constFind(window.id);
        if (found != before.cend() && m_windows.at(*found) == window) {
            rows.append(m_rows.at(*found));
            continue;
        }
        rows.append({window.title.toLower(), window.ownerName.toLower(),
                     window.bundleIdentifier.value_or(QString()).toLower(),
                     std::make_shared<const WindowSwitchResult>(window)});
    }
    m_windows = windows;
    m_rows = std::move(rows);
    return m_rows;
}

} // namespace Orv
