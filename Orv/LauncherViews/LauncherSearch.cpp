// SPDX-License-Identifier: GPL-3.0-or-later
#include "LauncherViews/LauncherSearch.h"

#include "Core/Launcher/LauncherKeyBinding.h"
#include "Core/Search/ContributionRegistry.h"
#include "Core/Search/SearchModel.h"
#include "LauncherViews/VariantLists.h"

#include <QPointer>

namespace Orv {

namespace {

// A key binding's run: the command, then its toast. Holds the model weakly:
// the view may go while the command runs.
QCoro::Task<> runBinding(QPointer<SearchModel> model, LauncherKeyBinding binding) {
    QCoro::Task<> running = model->performInvocation({binding.commandID, std::nullopt});
    co_await running;
    if (model && binding.confirmationToast)
        model->toasts().showConfirmation(*binding.confirmationToast);
}

} // namespace

LauncherSearch::LauncherSearch(SearchModel& model, const ContributionRegistry& contributions,
                               QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_contributions(contributions)
    , m_results(model, contributions)
    , m_inlineCompletion(model.inlineCompletion().value_or(QString())) {
    // The completion follows the typed text, the first result and the mode.
    // Worked out once a change, before the views hear of the change, and
    // told only when it differs: most keystrokes and publishes leave it as
    // it was, and each reading scores the first result again.
    for (const auto changed : {&SearchModel::queryChanged, &SearchModel::resultsChanged,
                               &SearchModel::currentModeChanged})
        connect(&model, changed, this, &LauncherSearch::followInlineCompletion);
    connect(&model, &SearchModel::queryChanged, this, &LauncherSearch::queryChanged);
    // Every change of the text searches, whoever made it, so no view that
    // hosts the field repeats it; appearing does not.
    connect(&model, &SearchModel::queryChanged, this, &LauncherSearch::scheduleSearch);
    connect(&model, &SearchModel::selectedChanged, this, &LauncherSearch::selectedChanged);
    connect(&model, &SearchModel::isSearchingChanged, this, &LauncherSearch::isSearchingChanged);
    connect(&model.toasts(), &LauncherToasts::toastChanged, this, &LauncherSearch::toastChanged);
    // The chrome first: the views that follow the mode find the new mode's
    // chrome in place.
    connect(&model, &SearchModel::currentModeChanged, this, &LauncherSearch::modeChromeChanged);
    connect(&model, &SearchModel::currentModeChanged, this, &LauncherSearch::currentModeChanged);
    connect(&model.attachments(), &PastedAttachments::attachmentsChanged, this,
            &LauncherSearch::attachmentsChanged);
    // A hint is used up only when its mode is entered.
    connect(&model, &SearchModel::currentModeChanged, this,
            &LauncherSearch::placeholderHintsChanged);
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
    const std::optional<LauncherToast>& toast = m_model.toasts().current();
    return toast ? QVariant::fromValue(*toast) : QVariant();
}

QVariant LauncherSearch::currentMode() const {
    const std::optional<LauncherMode>& mode = m_model.currentMode();
    return mode ? QVariant::fromValue(*mode) : QVariant();
}

QVariantList LauncherSearch::attachments() const {
    return toVariantList(m_model.attachments().list());
}

void LauncherSearch::followInlineCompletion() {
    QString completion = m_model.inlineCompletion().value_or(QString());
    if (completion == m_inlineCompletion)
        return;
    m_inlineCompletion = std::move(completion);
    Q_EMIT inlineCompletionChanged();
}

QVariantList LauncherSearch::placeholderHints() const {
    return toVariantList(m_model.visiblePlaceholderHints());
}

ModeChrome* LauncherSearch::modeChrome() const {
    const std::optional<LauncherMode>& mode = m_model.currentMode();
    return mode ? m_contributions.modeChrome(*mode) : nullptr;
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

void LauncherSearch::enterModeFromQuery() {
    // Left to run: a second Tab while this one waits is dropped.
    [[maybe_unused]] const QCoro::Task<bool> entering = m_model.enterModeFromQuery();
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

void LauncherSearch::runKeyBinding(int index) {
    const std::optional<LauncherMode>& mode = m_model.currentMode();
    if (!mode || index < 0 || index >= mode->keyBindings.size())
        return;
    // Not kept: two presses run two tasks, and neither is cancelled.
    runBinding(QPointer<SearchModel>(&m_model), mode->keyBindings.at(index));
}

QVariant LauncherSearch::registerPastedText(const QString& text) {
    const std::optional<QString> token = m_model.attachments().registerText(text);
    return token ? QVariant(*token) : QVariant();
}

void LauncherSearch::registerPastedImage(const QByteArray& pngData) {
    m_model.attachments().registerImage(pngData);
}

void LauncherSearch::removeAttachment(const QVariant& id) {
    const QUuid uuid =
        id.metaType() == QMetaType::fromType<QUuid>() ? id.value<QUuid>() : QUuid(id.toString());
    if (!uuid.isNull())
        m_model.removeAttachment(uuid);
}

} // namespace Orv
