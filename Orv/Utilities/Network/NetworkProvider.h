// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/SearchProvider.h"
#include "Platform/Wifi.h"

#include <memory>

namespace Orv {

class NetworkActionResult;

/// The two Wi-Fi rows for `state`, in their fixed order: "Toggle Wi-Fi",
/// whose subtitle, symbol and tint tell the state, then "Open Wi-Fi
/// Settings". Pure; main thread.
QList<std::shared_ptr<const NetworkActionResult>> networkRows(const Wifi::State& state);

/// Offers the Wi-Fi rows that match the query. Reads the Wi-Fi state the
/// platform keeps, so a search never waits on the system. Main thread only.
class NetworkProvider final : public SearchProvider {
public:
    /// Reads the state of `wifi`, which must outlive the provider.
    explicit NetworkProvider(const Wifi& wifi);

    /// "orv.network".
    QString id() const override;
    /// 33.
    int priority() const override;
    QCoro::Task<SearchResultList> search(SearchQuery query) override;

private:
    const Wifi& m_wifi;
};

} // namespace Orv
