/*
 * Turns the typed query into a ranked result list, kept together with the selection and the
 * current mode. `scheduleSearch` copies query and mode into a task, where `runSearch` starts one
 * task per provider, awaits their lists in provider order and hands the entries gathered so far to
 * `publishResults`, which ranks them and restores the selection. `m_searchGeneration` is the
 * shared guard: a new search or mode change raises it, and a search that resumes compares its own
 * number before it touches the model. Query and mode must be set before `scheduleSearch`, since
 * later changes do not reach a scheduled search.
 */
#include "Core/SearchModel.h"

#include "Core/AliasedCommandResult.h"
#include "Core/Async.h"
#include "Core/Clock.h"
#include "Core/CommandAliasStore.h"
#include "Core/CommandRegistry.h"
#include "Core/ContributionRegistry.h"
#include "Core/SearchProviderOrder.h"
#include "Core/SettingsStore.h"
#include "Core/UsageRecorder.h"

#include <QPointer>

#include <limits>

namespace Orv {

namespace {

// Assigns `value` and notifies only when it differs from the current one.
template <typename T>
void assignChanged(SearchModel* model, T& field, T value, void (SearchModel::*changed)()) {
    if (field == value)
        return;
    field = std::move(value);
    // The field is already assigned, so a slot that reads the property sees the new value.
    Q_EMIT(model->*changed)();
}

// One provider's part of a search. A late provider waits first, so that the
// quick ones are merged before it; one cancelled meanwhile is not asked.
QCoro::Task<SearchResultList> askProvider(Clock& clock, bool startsLate,
                                          std::shared_ptr<SearchProvider> provider,
                                          SearchQuery query, CancellationToken cancellation) {
    if (startsLate)
        co_await sleep(clock, SearchModel::lateProviderDelay, cancellation);
    // Checked after the wait, so a root search replaced within its 100 ms delay never reaches the
    // late providers.
    if (cancellation.isCancelled())
        co_return SearchResultList();
    co_return co_await provider->search(std::move(query));
}

// Cancels a search's provider tasks however the search ends: they are not its
// children, so nothing else would.
class ProviderTasksCanceller {
public:
    explicit ProviderTasksCanceller(const QList<TaskHandle<SearchResultList>>& tasks)
        : m_tasks(tasks) {}
    ~ProviderTasksCanceller() {
        for (const TaskHandle<SearchResultList>& task : m_tasks)
            task.cancel();
    }
    ProviderTasksCanceller(const ProviderTasksCanceller&) = delete;
    ProviderTasksCanceller& operator=(const ProviderTasksCanceller&) = delete;

private:
    // A reference, not a copy: the list must be declared before the canceller, so that it is
    // destroyed after it.
    const QList<TaskHandle<SearchResultList>>& m_tasks;
};

// The score of `result`, computed once per id in a search: results that share
// an id share the first one's score.
double cachedScore(const SearchResult& result, const SearchQuery& query, ScoreCache& cache) {
    // `runSearch` fills this cache while it filters and then passes it on to the ranking. If two
    // providers return the id "a" and the first result scores 0.7, the second counts as 0.7 too,
    // without a call to its own `score`.
    const QString id = result.id();
    const auto cached = cache.constFind(id);
    if (cached != cache.cend())
        return *cached;
    const double score = result.score(query);
    cache.insert(id, score);
    return score;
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
    // The task holds the model only through a `QPointer`, so it may still resume after this; it
    // then finds the pointer null and stops.
    m_searchTask.cancel();
}

void SearchModel::setQuery(const QString& query) {
    assignChanged(this, m_query, query, &SearchModel::queryChanged);
}

void SearchModel::setSelected(int index) {
    assignChanged(this, m_selected, index, &SearchModel::selectedChanged);
}

void SearchModel::setResults(SearchResultList results) {
    m_results = std::move(results);
    Q_EMIT resultsChanged();
}

void SearchModel::setIsSearching(bool searching) {
    assignChanged(this, m_isSearching, searching, &SearchModel::isSearchingChanged);
}

void SearchModel::setCurrentMode(std::optional<LauncherMode> mode) {
    m_currentMode = std::move(mode);
    Q_EMIT currentModeChanged();
}

// Cancelling asks the old task to stop, while the raised generation makes sure that it counts as
// superseded even if it resumes. Query and mode are copied now, not when the task starts.
void SearchModel::scheduleSearch() {
    m_searchTask.cancel();
    const quint64 generation = ++m_searchGeneration;
    setIsSearching(true);
    m_searchTask =
        startTask([self = QPointer<SearchModel>(this), query = SearchQuery(m_query, m_currentMode),
                   generation](CancellationToken cancellation) -> QCoro::Task<> {
            if (!self)
                co_return;
            co_await self->runSearch(query, generation, cancellation);
            // The model may have been destroyed during the wait, so `self` is tested again first.
            // If search 5 ends after search 6 was scheduled, the numbers differ and `isSearching`
            // stays true for search 6.
            if (self && self->m_searchGeneration == generation)
                self->setIsSearching(false);
        });
}

QCoro::Task<> SearchModel::runSearch(SearchQuery query, quint64 generation,
                                     CancellationToken cancellation) {
    const QPointer<SearchModel> self(this);
    // The order of the tests matters: `self` must be known to be alive before its generation is
    // read. Every resumption after a `co_await` has to pass this check before it uses a member.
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
    // Taken before the first publish, which replaces both the results and the index. The id lets
    // the selection follow its row when later lists move it; the index may be out of range while
    // the results are empty.
    if (m_selected >= 0 && m_selected < m_results.size())
        previousSelectionID = m_results.at(m_selected)->id();

    std::vector<RankedEntry> entries;
    ScoreCache scoreCache;

    if (isRoot) {
        if (std::shared_ptr<const SearchResult> alias = aliasResult(query.raw())) {
            // Provider positions start at 0, so -1 belongs to the alias row alone, and no provider
            // can have a priority above the largest int.
            entries.push_back({std::numeric_limits<int>::max(), -1, std::move(alias)});
            // Published before any provider has answered, so the alias row does not wait for them.
            // Nothing is scored yet, hence the empty cache. `lastPublishMs` stays unset, so the
            // first provider list is published at once as well.
            publishResults(entries, ScoreCache(), previousSelectionID, query);
        }
    }

    QList<TaskHandle<SearchResultList>> tasks;
    for (const std::shared_ptr<SearchProvider>& provider : providers)
        tasks.append(startProviderTask(isRoot, provider, query));
    // Stands after `tasks` so that it is destroyed first, and covers every way out of the
    // coroutine, the early returns in the loop included.
    const ProviderTasksCanceller canceller(tasks);

    // Blank text matches nothing in particular, so at the root it drops no result; inside a mode
    // the provider's list is kept whole too.
    const bool dropsUnmatched = isRoot && !query.raw().trimmed().isEmpty();
    std::optional<qint64> lastPublishMs;
    bool publishPending = false;
    for (qsizetype index = 0; index < tasks.size(); ++index) {
        // Awaits in provider order: a list that is ready early stays unmerged until those before
        // it have arrived. The tasks run side by side, so this delays the merging, not the
        // providers' work.
        const SearchResultList list = co_await tasks.at(index).result();
        if (superseded())
            co_return;
        const int priority = providers.at(index)->priority();
        for (int position = 0; position < list.size(); ++position) {
            const std::shared_ptr<const SearchResult>& result = list.at(position);
            const double score = cachedScore(*result, query, scoreCache);
            // Results that carry a mode or submit the query stay even with a score of 0, as they
            // need not match the typed text.
            if (dropsUnmatched && score <= 0 && !result->mode() && !result->submitsQuery())
                continue;
            // The position is the index in the provider's own list, dropped rows included: if row
            // 1 of three is dropped, the others keep 0 and 2.
            entries.push_back({priority, position, result});
        }
        const qint64 nowMs = m_clock.now().toMSecsSinceEpoch();
        // With lists arriving at 0, 10 and 35 ms, the first is published, the second only sets
        // `publishPending`, and the third is published together with the second, because `entries`
        // keeps growing.
        if (!lastPublishMs || nowMs - *lastPublishMs >= publishInterval.count()) {
            publishResults(entries, scoreCache, previousSelectionID, query);
            lastPublishMs = nowMs;
            publishPending = false;
        } else {
            publishPending = true;
        }
    }
    // Without this, a last list that came within 30 ms of the previous publish would never be
    // shown.
    if (publishPending && !superseded())
        publishResults(entries, scoreCache, previousSelectionID, query);
}

TaskHandle<SearchResultList>
SearchModel::startProviderTask(bool isRoot, std::shared_ptr<SearchProvider> provider,
                               const SearchQuery& query) {
    // Only root searches hold providers back; in a mode the provider is asked at once, whatever
    // its tier.
    const bool startsLate = isRoot && providerTier(provider->id()) > lastImmediateProviderTier;
    // Captures the clock rather than `this`, so the task does not need the model. The lambda is no
    // coroutine itself: it passes provider and query by value to `askProvider`, whose frame then
    // owns them across its waits.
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
    // An alias can name a command the registry does not have; it then gives no row, just like text
    // that is no alias.
    const std::shared_ptr<Command> command = m_commands.command(*commandID);
    if (!command)
        return nullptr;
    // Shows the alias as the store has it, and the trimmed text only when the store returns none
    // for this command.
    return std::make_shared<AliasedCommandResult>(m_aliases.alias(*commandID).value_or(trimmed),
                                                  command->id(), command->title(),
                                                  command->subtitle());
}

void SearchModel::publishResults(const std::vector<RankedEntry>& entries,
                                 const ScoreCache& scoreCache,
                                 const std::optional<QString>& previousSelectionID,
                                 const SearchQuery& query) {
    setResults(rankResults(entries, scoreCache, query, m_usage.stats(), m_clock.now()));
    // Must follow `setResults`, because the index is looked up in the new list.
    setSelected(restoredSelection(m_results, previousSelectionID));
}

void SearchModel::enterMode(const LauncherMode& mode) {
    const std::shared_ptr<SearchProvider> owner = modeOwner(m_contributions, mode.ownerProviderID);
    // Raised before the first setter notifies, so the running search is already superseded when
    // the state changes. `scheduleSearch` raises it again, so entering a mode moves the number by
    // two.
    ++m_searchGeneration;
    setCurrentMode(mode);
    // A mode without a draft also starts with an empty query, as `value` returns a default string
    // for an unknown id.
    setQuery(mode.multilineInput ? QString() : m_modeDrafts.value(mode.id));
    // Clearing the results also keeps the coming search from restoring the selection of the
    // previous mode: it finds no row to take an id from.
    setResults({});
    setSelected(0);
    // The task holds its own copy of the mode and a share of the provider. A mode whose owner is
    // not found skips this step but is still entered and searched.
    if (owner)
        startTask([owner, mode](CancellationToken) { return owner->didEnterMode(mode); });
    scheduleSearch();
}

} // namespace Orv
