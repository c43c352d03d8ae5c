// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Network/NetworkProvider.h"

#include "Utilities/Network/NetworkActionResult.h"

namespace Orv {

// Builds the Wi-Fi rows from one state snapshot and offers those that match the query. Each search
// with text makes both rows anew and keeps the matching ones in order, so a row shows the state at
// the time of the search. The toggle command reads the state again when it runs and does not
// depend on what the row said.
QList<std::shared_ptr<const NetworkActionResult>> networkRows(const Wifi::State& state) {
    const bool on = state.hasDevice && state.enabled;
    QString subtitle = u"Currently off \u2014 Enter to turn on"_qs;
    // Tested before `on`, since no other subtitle holds without control. Symbol and tint still
    // follow `on`: an enabled radio that cannot be controlled keeps the blue tile.
    if (!state.controllable)
        subtitle = u"Wi-Fi can't be controlled (NetworkManager isn't running)"_qs;
    else if (on && state.ssid)
        subtitle = u"On \u00b7 connected to "_qs + *state.ssid;
    else if (on)
        subtitle = u"On \u00b7 not associated"_qs;
    return {
        std::make_shared<NetworkActionResult>(
            CommandID("orv.network.toggleWiFi"), u"Toggle Wi-Fi"_qs, subtitle,
            on ? u"wifi"_qs : u"wifi.slash"_qs, on ? TileTint::Blue : TileTint::Gray,
            QStringList{u"wifi"_qs, u"wi-fi"_qs, u"wireless"_qs, u"network"_qs, u"airport"_qs,
                        u"toggle"_qs}),
        std::make_shared<NetworkActionResult>(
            CommandID("orv.network.openWiFiSettings"), u"Open Wi-Fi Settings"_qs,
            u"Browse + connect to networks (handles passwords)"_qs,
            u"antenna.radiowaves.left.and.right"_qs, TileTint::Indigo,
            QStringList{u"wifi"_qs, u"wi-fi"_qs, u"wireless"_qs, u"network"_qs, u"settings"_qs,
                        u"connect"_qs, u"password"_qs}),
    };
}

NetworkProvider::NetworkProvider(const Wifi& wifi)
    : m_wifi(wifi) {}

QString NetworkProvider::id() const {
    return QStringLiteral("orv.network");
}

int NetworkProvider::priority() const {
    return 33;
}

QCoro::Task<SearchResultList> NetworkProvider::search(SearchQuery query) {
    const QString text = query.raw().trimmed().toLower();
    // A blank query ends here, before the state is read or a row is built.
    if (text.isEmpty())
        co_return {};
    SearchResultList results;
    for (const auto& row : networkRows(m_wifi.state())) {
        // The matcher expects trimmed lower-case text, so it gets `text` and not the raw query.
        if (matchesNetworkRow(*row, text))
            results.append(row);
    }
    co_return results;
}

} // namespace Orv
