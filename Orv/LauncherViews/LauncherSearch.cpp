// SPDX-License-Identifier: GPL-3.0-or-later
#include "LauncherViews/LauncherSearch.h"

#include "Core/Search/SearchModel.h"

#include <QPointer>

namespace Orv {

namespace {

template <typename T>
QVariantList variantList(const QList<T>& values) {
    QVariantList list;
    for (const T& value : values)
        list.append(QVariant::fromValue(value));
    return list;
}

} // namespace

LauncherSearch::LauncherSearch(SearchModel& model, const ContributionRegistry& contributions,
                               QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_results(model, contributions) {
    connect(&model, &SearchModel::queryChanged, this, &LauncherSearch::queryChanged);
    connect(&model, &SearchModel::selectedChanged, this, &LauncherSearch::selectedChanged);
    connect(&model, &SearchModel::isSearchingChanged, this, &LauncherSearch::isSearchingChanged);
    connect(&model, &SearchModel::toastChanged, this, &LauncherSearch::toastChanged);
    connect(&model, &SearchModel::currentModeChanged, this, &LauncherSearch::currentModeChanged);
    connect(&model, &SearchModel::attachmentsChanged, this, &LauncherSearch::attachmentsChanged);
    // The completion follows the typed text, the first result and the mode.
    for (const auto changed : {&SearchModel::queryChanged, &SearchModel::resultsChanged,
                               &SearchModel::currentModeChanged})
        connect(&model, changed, this, &LauncherSearch::inlineCompletionChanged);
    // A hint is used up only when its mode is entered.
    connect(&model, &SearchModel::currentModeChanged, this,
            &LauncherSearch::placeholderHintsChanged);
}

Clock& LauncherSearch::clock() const {
    return m_model.clock();
}

QString LauncherSearch::query() const {
    return m_model.query();
}

void LauncherSearch::setQuery(const QString& query) {
    m_model.setQuery(query);
}

int LauncherSearch::selected() const {
    return m_model.selected();
}

void LauncherSearch::setSelected(int index) {
    m_model.setSelected(index);
}

bool LauncherSearch::isSearching() const {
    return m_model.isSearching();
}

QVariant LauncherSearch::toast() const {
    const std::optional<LauncherToast>& toast = m_model.toast();
    return toast ? QVariant::fromValue(*toast) : QVariant();
}

QVariant LauncherSearch::currentMode() const {
    const std::optional<LauncherMode>& mode = m_model.currentMode();
    return mode ? QVariant::fromValue(*mode) : QVariant();
}

QVariantList LauncherSearch::attachments() const {
    return variantList(m_model.attachments());
}

QString LauncherSearch::inlineCompletion() const {
    return m_model.inlineCompletion().value_or(QString());
}

QVariantList LauncherSearch::placeholderHints() const {
    return variantList(m_model.visiblePlaceholderHints());
}

void LauncherSearch::scheduleSearch() {
    m_model.scheduleSearch();
}

void LauncherSearch::submit() {
    report(m_model.submit());
}

void LauncherSearch::performAction(const QVariant& action) {
    if (action.metaType() != QMetaType::fromType<ResultAction>())
        return;
    report(m_model.performAction(action.value<ResultAction>()));
}

bool LauncherSearch::enterModeFromQuery() {
    return m_model.enterModeFromQuery();
}

void LauncherSearch::exitMode() {
    m_model.exitMode();
}

QCoro::Task<> LauncherSearch::report(QCoro::Task<bool> running) {
    const QPointer<LauncherSearch> self(this);
    const bool dismiss = co_await running;
    if (self)
        Q_EMIT self->finished(dismiss);
}

} // namespace Orv
