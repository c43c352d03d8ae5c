// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/SearchProvider.h"

#include <QLatin1String>

namespace Orv {

// recipe: begin provider
/// "example.kaomoji" (priority 30), asked at the root only: a `FaceResult`
/// for each face of its table whose name holds the trimmed query, ignoring
/// case; nothing for a blank one. Answers from memory, at once. Main thread
/// only.
class FacesProvider final : public SearchProvider {
public:
    static constexpr QLatin1String providerID{"example.kaomoji"};

    QString id() const override;
    int priority() const override;
    QCoro::Task<SearchResultList> search(SearchQuery query) override;
};
// recipe: end provider

} // namespace Orv
