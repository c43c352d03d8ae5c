// SPDX-License-Identifier: GPL-3.0-or-later
#include "Windows/Layout/WindowsProvider.h"

#include "Windows/Layout/WindowCommandTable.h"

#include <memory>

namespace Orv {

using namespace Qt::StringLiterals;

// Answers searches for the window layout commands from results built once, here, out of the
// command table. A search only filters that list, so it reads no windows and never suspends.
WindowsProvider::WindowsProvider() {
    for (const WindowCommandEntry& entry : windowCommandTable())
        m_actions.append(WindowActionResult(entry));
}

QString WindowsProvider::id() const {
    return u"orv.windows"_s;
}

int WindowsProvider::priority() const {
    return 33;
}

QCoro::Task<SearchResultList> WindowsProvider::search(SearchQuery query) {
    SearchResultList results;
    if (query.matchQuery().isEmpty())
        co_return results;
    for (const WindowActionResult& action : std::as_const(m_actions)) {
        // Each match is copied into an object of its own, so the results handed out do not point
        // into `m_actions`.
        if (action.matchesTitleOrKeywords(query))
            results.append(std::make_shared<const WindowActionResult>(action));
    }
    co_return results;
}

} // namespace Orv
