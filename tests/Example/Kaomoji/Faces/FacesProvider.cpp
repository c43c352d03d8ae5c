// SPDX-License-Identifier: GPL-3.0-or-later
#include "Kaomoji/Faces/FacesProvider.h"

#include "Kaomoji/Faces/FaceResult.h"

#include <array>
#include <utility>

namespace Orv {

using namespace Qt::StringLiterals;

// Matches the query against a small built-in table, running to its end without awaiting, and
// returns the hits in table order.
QString FacesProvider::id() const {
    return providerID;
}

int FacesProvider::priority() const {
    return 30;
}

// recipe: begin providerSearch
QCoro::Task<SearchResultList> FacesProvider::search(SearchQuery query) {
    // Static, so the strings are built on the first search and reused by later ones.
    static const std::array<std::pair<QString, QString>, 3> faces{{
        {u"shrug"_s, u"¯\\_(ツ)_/¯"_s},
        {u"table flip"_s, u"(╯°□°)╯︵ ┻━┻"_s},
        {u"look"_s, u"ಠ_ಠ"_s},
    }};
    const QString text = query.raw().trimmed();
    SearchResultList results;
    // Every string contains the empty one, so without this a blank query would match all the
    // faces.
    if (text.isEmpty())
        co_return results;
    for (const auto& [name, face] : faces) {
        if (name.contains(text, Qt::CaseInsensitive))
            results.append(std::make_shared<FaceResult>(name, face));
    }
    co_return results;
}
// recipe: end providerSearch

} // namespace Orv
