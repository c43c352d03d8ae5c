// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Search/SearchQuery.h"

namespace Orv {

// Built from `m_raw` because `raw` is already moved from; `m_raw` must stay declared first.
SearchQuery::SearchQuery(QString raw, std::optional<LauncherMode> mode)
    : m_raw(std::move(raw))
    , m_mode(std::move(mode))
    , m_matchQuery(m_raw) {}

} // namespace Orv
