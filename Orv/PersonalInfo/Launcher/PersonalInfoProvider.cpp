// SPDX-License-Identifier: GPL-3.0-or-later
#include "PersonalInfo/Launcher/PersonalInfoProvider.h"

#include "Core/Search/SearchModel.h"

namespace Orv {

// Knows the provider's own mode and passes requests for a new search on to the model. One id
// serves as both the provider's and the mode's, which is how isInOwnMode recognises a query.
PersonalInfoProvider::PersonalInfoProvider(QString id, QString displayName, ResultIcon icon,
                                           QString placeholder, QObject* parent)
    : QObject(parent)
    , m_mode{id, std::move(displayName), std::move(icon), std::move(placeholder), id, {}, false} {}

bool PersonalInfoProvider::isInOwnMode(const SearchQuery& query) const {
    return query.mode() && query.mode()->id == m_mode.id;
}

void PersonalInfoProvider::setSearchModel(SearchModel* model) {
    m_searchModel = model;
}

void PersonalInfoProvider::scheduleSearch() {
    // Null before a model is set and again once it is destroyed.
    if (m_searchModel)
        m_searchModel->scheduleSearch();
}

} // namespace Orv
