// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Launcher/LauncherMode.h"
#include "Core/Search/SearchProvider.h"

#include <QObject>
#include <QPointer>

namespace Orv {

class SearchModel;

/// What the calendar, contacts and reminders providers share: a mode of
/// their own, entered from the root, whose id is also the provider's, and the
/// launcher's search model, held weakly, which they ask to search again
/// after a change. Main thread only.
class PersonalInfoProvider : public QObject, public SearchProvider {
    Q_OBJECT

public:
    /// The mode's id.
    QString id() const override { return m_mode.id; }

    /// The provider's own mode.
    const LauncherMode& mode() const { return m_mode; }

    /// The model whose search the provider re-runs after a change; held
    /// weakly. Set once the panel exists.
    void setSearchModel(SearchModel* model);
    /// Re-runs the current search, when there is a model.
    void scheduleSearch();

protected:
    /// A provider owning the mode `id`, shown with `displayName` and `icon`,
    /// its search field saying `placeholder`.
    PersonalInfoProvider(QString id, QString displayName, ResultIcon icon, QString placeholder,
                         QObject* parent);

    /// Whether `query` is asked inside the provider's own mode.
    bool isInOwnMode(const SearchQuery& query) const;

private:
    LauncherMode m_mode;
    QPointer<SearchModel> m_searchModel;
};

} // namespace Orv
