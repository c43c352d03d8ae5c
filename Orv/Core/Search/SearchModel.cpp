// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Search/SearchModel.h"

#include "Core/Async/Async.h"
#include "Core/Async/Clock.h"
#include "Core/Async/WaitUntil.h"
#include "Core/Commands/AliasedCommandResult.h"
#include "Core/Commands/CommandAliasStore.h"
#include "Core/Commands/CommandRegistry.h"
#include "Core/Logging/Logging.h"
#include "Core/Matching/CodePointOrder.h"
#include "Core/Matching/FuzzyMatcher.h"
#include "Core/Matching/GraphemeBoundaries.h"
#include "Core/Matching/MatchText.h"
#include "Core/Observable/AssignIfChanged.h"
#include "Core/Search/ContributionRegistry.h"
#include "Core/Search/SearchProviderOrder.h"
#include "Core/Search/UsageRecorder.h"
#include "Core/Settings/SettingsStore.h"

#include <QPointer>
#include <QScopeGuard>

#include <algorithm>
#include <limits>

namespace Orv {

using namespace Qt::StringLiterals;

namespace {

// One provider's part of a search. A late provider waits first, so that the
// quick ones are merged before it; one cancelled meanwhile is not asked.
QCoro::Task<SearchResultList> askProvider(Clock& clock, bool startsLate,
                                          std::shared_ptr<SearchProvider> provider,
                                          SearchQuery query, CancellationToken cancellation) {
    if (startsLate)
        co_await sleep(clock, SearchModel::lateProviderDelay, cancellation);
    if (cancellation.isCancelled())
        co_return SearchResultList();
    // Every coroutine call below is made apart from its co_await: g++ 12 may
    // destroy the argument temporaries of a co_await operand twice.
    QCoro::Task<SearchResultList> searching = provider->search(std::move(query));
    co_return co_await searching;
}

// The score of `result`, computed once per id in a search: results that share
// an id share the first one's score.
double cachedScore(const SearchResult& result, const SearchQuery& query, ScoreCache& cache) {
    const QString id = result.id();
    const auto cached = cache.constFind(id);
    if (cached != cache.cend())
        return *cached;
    const double score = result.score(query);
    cache.insert(id, score);
    return score;
}

// The result whose mode Tab enters for `needle` (in the matcher's normal form):
// the best match of 820 or more against the title or the mode's name; on equal
// matches the title first in code-point order, then the earlier row.
std::shared_ptr<const SearchResult> bestModeMatch(const SearchResultList& results,
                                                  const QString& needle) {
    std::shared_ptr<const SearchResult> best;
    double bestMatch = 0;
    QString bestTitle;
    for (const std::shared_ptr<const SearchResult>& result : results) {
        const std::optional<LauncherMode> mode = result->mode();
        if (!mode)
            continue;
        const QString title = result->title();
        const double match =
            std::max(fuzzyScore(needle, title), fuzzyScore(needle, mode->displayName));
        if (match < SearchModel::modeMatchThreshold)
            continue;
        if (!best || match > bestMatch ||
            (match == bestMatch && precedesByCodePoint(title, bestTitle))) {
            best = result;
            bestMatch = match;
            bestTitle = title;
        }
    }
    return best;
}

} // namespace

SearchModel::SearchModel(ContributionRegistry& contributions, CommandRegistry& commands,
                         UsageRecorder& usage, CommandAliasStore& aliases, SettingsStore& settings,
                         Clock& clock, QObject* parent)
    : QObject(parent)
    , m_contributions(contributions)
    , m_commands(commands)
    , m_usage(usage)
    , m_aliases(aliases)
    , m_settings(settings)
    , m_clock(clock) {}

SearchModel::~SearchModel() {
    m_searchTask.cancel();
}

void SearchModel::setQuery(const QString& query) {
    assignIfChanged(this, m_query, query, &SearchModel::queryChanged);
}

void SearchModel::setSelected(int index) {
    assignIfChanged(this, m_selected, index, &SearchModel::selectedChanged);
}

void SearchModel::setResults(SearchResultList results) {
    m_results = std::move(results);
    Q_EMIT resultsChanged();
}

void SearchModel::setIsSearching(bool searching) {
    assignIfChanged(this, m_isSearching, searching, &SearchModel::isSearchingChanged);
}

void SearchModel::setCurrentMode(std::optional<LauncherMode> mode) {
    m_currentMode = std::move(mode);
    Q_EMIT currentModeChanged();
}

void SearchModel::setModeDrafts(QHash<QString, QString> drafts) {
    assignIfChanged(this, m_modeDrafts, std::move(drafts), &SearchModel::modeDraftsChanged);
}

void SearchModel::clearResults() {
    setResults({});
    setSelected(0);
}

void SearchModel::scheduleSearch() {
    m_searchTask.cancel();
    const quint64 generation = ++m_searchGeneration;
    setIsSearching(true);
    m_searchTask =
        startTask([self = QPointer<SearchModel>(this), query = SearchQuery(m_query, m_currentMode),
                   generation](CancellationToken cancellation) -> QCoro::Task<> {
            if (!self)
                co_return;
            QCoro::Task<> running = self->runSearch(query, generation, cancellation);
            co_await running;
            if (self && self->m_searchGeneration == generation)
                self->setIsSearching(false);
        });
}

QCoro::Task<> SearchModel::runSearch(SearchQuery query, quint64 generation,
                                     CancellationToken cancellation) {
    const QPointer<SearchModel> self(this);
    const auto superseded = [&] {
        return cancellation.isCancelled() || !self || self->m_searchGeneration != generation;
    };
    // Superseded before it began (scheduled and replaced in one turn): nothing
    // of it may reach the results, not even the alias row.
    if (superseded())
        co_return;

    const bool isRoot = !query.mode();
    const QList<std::shared_ptr<SearchProvider>> providers =
        isRoot ? rootSearchProviders(m_contributions, m_settings.record().disabledProviderIDs)
               : modeSearchProviders(m_contributions, query.mode()->ownerProviderID);

    std::optional<QString> previousSelectionID;
    if (m_selected >= 0 && m_selected < m_results.size())
        previousSelectionID = m_results.at(m_selected)->id();

    std::vector<RankedEntry> entries;
    ScoreCache scoreCache;

    if (isRoot) {
        if (std::shared_ptr<const SearchResult> alias = aliasResult(query.raw())) {
            entries.push_back({std::numeric_limits<int>::max(), -1, std::move(alias)});
            publishResults(entries, ScoreCache(), previousSelectionID, query);
        }
    }

    // Decided once, as the providers start: a provider's state may change
    // before its list is in.
    QList<bool> fromMemory;
    fromMemory.reserve(providers.size());
    QList<TaskHandle<SearchResultList>> tasks;
    for (const std::shared_ptr<SearchProvider>& provider : providers) {
        const ProviderPlacement placement = m_contributions.placement(provider->id());
        fromMemory.append(placement.answers == ProviderAnswers::FromMemory ||
                          provider->answersFromMemory(query));
        const bool startsLate =
            isRoot && !fromMemory.last() && placement.tier > lastImmediateProviderTier;
        tasks.append(startProviderTask(startsLate, provider, query));
    }
    // However the search ends, its provider tasks are cancelled: they are not
    // its children, so nothing else would. Cancelled while it waits for them
    // (the model goes), it never resumes to end: its cancellation cancels
    // them then, before a provider not yet started searches what may be gone.
    const auto cancelTasks = [tasks] {
        for (const TaskHandle<SearchResultList>& task : tasks)
            task.cancel();
    };
    const quint64 onCancel = cancellation.onCancel(cancelTasks);
    const auto cancelProviderTasks = qScopeGuard([&cancelTasks, &cancellation, onCancel] {
        cancellation.removeOnCancel(onCancel);
        cancelTasks();
    });

    const bool dropsUnmatched = isRoot && !query.raw().trimmed().isEmpty();
    std::optional<qint64> lastPublishMs;
    // Rows in the last publish of this search; none yet, so its first list
    // is published even empty (the last query's rows must go). A list that
    // adds no row leaves the rows as published: publishing them again would
    // only draw the same rows again.
    std::optional<std::size_t> publishedRows;
    if (!entries.empty())
        publishedRows = entries.size();
    bool publishPending = false;
    // The search publishes only where it must wait: lists already in, and
    // those of providers answering from memory (queued on this turn), join
    // the lists before them, so a keystroke nothing slow answers is one
    // publish.
    const auto arrivesAtOnce = [&](qsizetype index) {
        return tasks.at(index).isFinished() || fromMemory.at(index);
    };
    for (qsizetype index = 0; index < tasks.size(); ++index) {
        const SearchResultList list = co_await tasks.at(index).result();
        if (superseded())
            co_return;
        const int priority = providers.at(index)->priority();
        for (int position = 0; position < list.size(); ++position) {
            const std::shared_ptr<const SearchResult>& result = list.at(position);
            const double score = cachedScore(*result, query, scoreCache);
            if (dropsUnmatched && score <= 0 && !result->mode() && !result->submitsQuery())
                continue;
            entries.push_back({priority, position, result, score});
        }
        publishPending = publishedRows != entries.size();
        if (index + 1 == tasks.size() || arrivesAtOnce(index + 1) || !publishPending)
            continue;
        const qint64 nowMs = m_clock.now().toMSecsSinceEpoch();
        if (!lastPublishMs || nowMs - *lastPublishMs >= publishInterval.count()) {
            publishResults(entries, scoreCache, previousSelectionID, query);
            lastPublishMs = nowMs;
            publishedRows = entries.size();
            publishPending = false;
        }
    }
    if (publishPending && !superseded())
        publishResults(entries, scoreCache, previousSelectionID, query);
}

TaskHandle<SearchResultList>
SearchModel::startProviderTask(bool startsLate, std::shared_ptr<SearchProvider> provider,
                               const SearchQuery& query) {
    return startTask([&clock = m_clock, startsLate, provider = std::move(provider),
                      query](CancellationToken cancellation) {
        return askProvider(clock, startsLate, provider, query, std::move(cancellation));
    });
}

std::shared_ptr<const SearchResult> SearchModel::aliasResult(const QString& typed) const {
    const QString trimmed = typed.trimmed();
    const std::optional<CommandID> commandID = m_aliases.commandID(trimmed);
    if (!commandID)
        return nullptr;
    const std::shared_ptr<Command> command = m_commands.command(*commandID);
    if (!command)
        return nullptr;
    return std::make_shared<AliasedCommandResult>(m_aliases.alias(*commandID).value_or(trimmed),
                                                  command->id(), command->title(),
                                                  command->subtitle());
}

void SearchModel::publishResults(const std::vector<RankedEntry>& entries,
                                 const ScoreCache& scoreCache,
                                 const std::optional<QString>& previousSelectionID,
                                 const SearchQuery& query) {
    setResults(rankResults(entries, scoreCache, query, m_usage.stats(), m_clock.now()));
    setSelected(restoredSelection(m_results, previousSelectionID));
    // The keys pressed from now on move over these rows: what a program
    // driving the launcher waits for.
    qCDebug(lcSearch).noquote() << u"orv: the launcher lists %1 rows"_s.arg(m_results.size());
}

std::shared_ptr<const SearchResult> SearchModel::selectedResult() const {
    if (m_selected < 0 || m_selected >= m_results.size())
        return nullptr;
    return m_results.at(m_selected);
}

void SearchModel::recordUse(const SearchResult& result) {
    m_usage.recordUsage(result.usageKey());
}

void SearchModel::enterModeOf(const SearchResult& result) {
    const LauncherMode mode = *result.mode();
    markPlaceholderHintCompleted(mode);
    enterMode(mode);
}

QCoro::Task<> SearchModel::untilSearchSettles() {
    return waitUntil(
        m_clock, submitSettleLimit, [this] { return !m_isSearching; }, this,
        &SearchModel::isSearchingChanged);
}

// A key typed right after the text acts on what that text finds: a late tier
// may still bring the better row (";sig" the snippet, where the system
// command that matched first would log the user out; "clip" the clipboard's
// mode, where a row of "cl" would enter another). Answers false when the
// press is to be dropped: the same key pressed again while `keyWaits`, or
// the model gone while waiting.
QCoro::Task<bool> SearchModel::untilSearchSettlesForKey(bool& keyWaits) {
    if (!m_isSearching)
        co_return true;
    if (keyWaits)
        co_return false;
    keyWaits = true;
    const QPointer<SearchModel> self(this);
    co_await untilSearchSettles();
    if (!self)
        co_return false;
    keyWaits = false;
    co_return true;
}

QCoro::Task<bool> SearchModel::submit() {
    if (!co_await untilSearchSettlesForKey(m_submitWaitsForSearch))
        co_return false;
    const std::shared_ptr<const SearchResult> result = selectedResult();
    if (!result)
        co_return false;
    if (result->mode()) {
        recordUse(*result);
        enterModeOf(*result);
        co_return false;
    }
    const QPointer<SearchModel> self(this);
    CommandRegistry& commands = m_commands;
    if (!result->submitsQuery()) {
        QCoro::Task<std::optional<QString>> running =
            commands.performReportingFailure(result->primaryInvocation());
        if (const std::optional<QString> failure = co_await running) {
            if (self)
                self->m_toasts.showFailure(*failure);
            co_return false;
        }
        // Only a run that started is a use: a row that failed must not rise.
        if (self)
            self->recordUse(*result);
        const std::optional<QString> toast = result->confirmationToast();
        if (!toast)
            co_return !result->keepsPanelOpen();
        if (self)
            self->m_toasts.showConfirmation(*toast);
        co_return false;
    }
    recordUse(*result);
    const QString text = m_attachments.expand(m_query);
    if (text.isEmpty())
        co_return false;
    QCoro::Task<> running =
        commands.perform({result->primaryInvocation().id, AnyCommandArgument(text)});
    co_await running;
    // Whatever was typed while the command ran has been sent with it.
    if (self) {
        self->setQuery(QString());
        self->m_attachments.clear();
    }
    co_return false;
}

QCoro::Task<bool> SearchModel::performAction(ResultAction action) {
    const std::shared_ptr<const SearchResult> result = selectedResult();
    const QPointer<SearchModel> self(this);
    QCoro::Task<std::optional<QString>> running =
        m_commands.performReportingFailure(action.invocation);
    if (const std::optional<QString> failure = co_await running) {
        if (self)
            self->m_toasts.showFailure(*failure);
        co_return false;
    }
    if (result && self)
        self->recordUse(*result);
    if (!action.confirmationToast)
        co_return !action.keepsPanelOpen;
    if (self) {
        self->m_toasts.showConfirmation(*action.confirmationToast);
        self->scheduleSearch();
    }
    co_return false;
}

QCoro::Task<> SearchModel::performInvocation(CommandInvocation invocation) {
    QCoro::Task<> running = m_commands.perform(std::move(invocation));
    co_await running;
}

QCoro::Task<bool> SearchModel::enterModeFromQuery() {
    if (!co_await untilSearchSettlesForKey(m_tabWaitsForSearch))
        co_return false;
    std::shared_ptr<const SearchResult> target = selectedResult();
    if (!target || !target->mode()) {
        const QString needle = normalizeForMatching(m_query);
        target = needle.isEmpty() ? nullptr : bestModeMatch(m_results, needle);
    }
    if (!target)
        co_return false;
    recordUse(*target);
    enterModeOf(*target);
    co_return true;
}

void SearchModel::enterMode(const LauncherMode& mode) {
    const std::shared_ptr<SearchProvider> owner = modeOwner(m_contributions, mode.ownerProviderID);
    ++m_searchGeneration;
    setCurrentMode(mode);
    setQuery(mode.multilineInput ? QString() : m_modeDrafts.value(mode.id));
    clearResults();
    if (owner)
        startTask([owner, mode](CancellationToken) { return owner->didEnterMode(mode); });
    scheduleSearch();
}

void SearchModel::exitMode() {
    if (!m_currentMode)
        return;
    const LauncherMode mode = *m_currentMode;
    const std::shared_ptr<SearchProvider> owner = modeOwner(m_contributions, mode.ownerProviderID);
    // The running search is left to run out: its generation no longer matches.
    ++m_searchGeneration;
    setIsSearching(false);
    if (!mode.multilineInput) {
        QHash<QString, QString> drafts = m_modeDrafts;
        if (m_query.trimmed().isEmpty())
            drafts.remove(mode.id);
        else
            drafts.insert(mode.id, m_query);
        setModeDrafts(std::move(drafts));
    }
    setCurrentMode(std::nullopt);
    setQuery(QString());
    clearResults();
    if (owner)
        startTask([owner, mode](CancellationToken) { return owner->didExitMode(mode); });
}

void SearchModel::reset() {
    m_searchTask.cancel();
    m_searchTask = {};
    ++m_searchGeneration;
    setIsSearching(false);
    if (m_currentMode) {
        exitMode();
        return;
    }
    setQuery(QString());
    clearResults();
}

void SearchModel::removeAttachment(const QUuid& id) {
    const PastedAttachment* found = m_attachments.find(id);
    if (!found)
        return;
    // A copy: whoever hears of the new query may paste meanwhile.
    const PastedAttachment removed = *found;
    if (removed.kind == PastedAttachment::Kind::Text)
        setQuery(QString(m_query).remove(removed.token).trimmed());
    m_attachments.remove(id);
}

std::optional<QString> SearchModel::inlineCompletion() const {
    if (m_results.isEmpty())
        return std::nullopt;
    const SearchResult& candidate = *m_results.first();
    const QString typed = m_query.trimmed();
    const GraphemeBoundaries typedCharacters(typed);
    if (typedCharacters.count() <= 1)
        return std::nullopt;
    if (candidate.score(SearchQuery(typed, m_currentMode)) < modeMatchThreshold)
        return std::nullopt;
    const QString title = candidate.title();
    // Compared with case and diacritics folded on both sides.
    if (!MatchText(title).hasPrefix(MatchText(typed)))
        return std::nullopt;
    const GraphemeBoundaries titleCharacters(title);
    const qsizetype typedLength = std::min(typedCharacters.count(), titleCharacters.count());
    return title.mid(titleCharacters.start(typedLength)) + u" - "_s +
           candidate.primaryActionTitle();
}

QList<SearchPlaceholderHint> SearchModel::visiblePlaceholderHints() const {
    const QSet<QString>& completed = m_settings.record().completedPlaceholderHintIDs;
    QList<SearchPlaceholderHint> visible;
    for (const SearchPlaceholderHint& hint : m_contributions.placeholderHints()) {
        if (!completed.contains(hint.id))
            visible.append(hint);
    }
    return visible;
}

void SearchModel::markPlaceholderHintCompleted(const LauncherMode& mode) {
    const std::optional<QString> hint = m_contributions.placeholderHintID(mode);
    if (!hint)
        return;
    m_settings.updateRecord(
        [&](SettingsRecord& record) { record.completedPlaceholderHintIDs.insert(*hint); });
}

} // namespace Orv
