// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the benchmarks of a launcher publish share: a provider that answers
// with a list the benchmark sets, and the percentiles of the samples.

#include "Core/Search/SearchProvider.h"

#include <algorithm>
#include <vector>

namespace Orv::Bench {

/// Answers every search at once with the list it holds, as the
/// applications' provider.
class ListProvider : public SearchProvider {
public:
    QString id() const override { return QStringLiteral("orv.apps.search"); }
    int priority() const override { return 0; }
    QCoro::Task<SearchResultList> search(SearchQuery) override { co_return std::as_const(results); }

    SearchResultList results;
};

/// The sample at `fraction` (0.5 the median) of `values`, which must not be
/// empty.
inline double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const auto index = std::size_t(fraction * double(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

} // namespace Orv::Bench
