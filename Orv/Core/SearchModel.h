#pragma once

#include "Core/CancellationToken.h"
#include "Core/LauncherMode.h"
#include "Core/RankedEntry.h"
#include "Core/ResultRanking.h"
#include "Core/SearchProvider.h"
#include "Core/SearchQuery.h"
#include "Core/SearchResult.h"
#include "Core/TaskHandle.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace Orv {

class Clock;
class CommandAliasStore;
class CommandRegistry;
class ContributionRegistry;
class SettingsStore;
class UsageRecorder;

/// The launcher panel's model: the query, the current mode, the ranked
/// results and the selection, and the search that fans the query out to the
/// providers and merges what they return.
///
/// A search asks its providers all at once, each in a task of its own, and
/// merges their lists strictly in provider order, publishing the ranked list
/// at most every 0.03 s while lists arrive and once more at the end when a
/// publish was skipped. A newer search, a mode change or a reset supersedes
/// it: from then on it publishes nothing and leaves `isSearching` alone.
///
/// Properties notify only when they really change, except `results` and
/// `currentMode`, which notify on every assignment. The registries, stores
/// and clock are the application's and must outlive the model and its tasks.
/// Main thread only.
class SearchModel : public QObject {
    Q_OBJECT
    /// The text of the search field.
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    /// The index of the selected row in `results`.
    Q_PROPERTY(int selected READ selected WRITE setSelected NOTIFY selectedChanged)
    /// A search of the current generation is running.
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY isSearchingChanged)

public:
    /// How often a search publishes at most while lists arrive.
    static constexpr std::chrono::milliseconds publishInterval{30};
    /// How long a root search waits before it asks providers of a late tier.
    static constexpr std::chrono::milliseconds lateProviderDelay{100};

    /// A model over the given registries and stores; `clock` times the
    /// provider starts and the publishing.
    SearchModel(ContributionRegistry& contributions, CommandRegistry& commands,
                UsageRecorder& usage, CommandAliasStore& aliases, SettingsStore& settings,
                Clock& clock, QObject* parent = nullptr);
    ~SearchModel() override;

    /// The text of the search field.
    const QString& query() const { return m_query; }
    /// Replaces the query. Starts no search: the view schedules one when the
    /// text changed.
    void setQuery(const QString& query);

    /// The published results, ranked.
    const SearchResultList& results() const { return m_results; }

    /// The index of the selected row; may be out of range when `results` is empty.
    int selected() const { return m_selected; }
    /// Selects row `index`.
    void setSelected(int index);

    /// True from `scheduleSearch` until the search of the current generation ends.
    bool isSearching() const { return m_isSearching; }

    /// The active mode; none at the root.
    const std::optional<LauncherMode>& currentMode() const { return m_currentMode; }

    /// Unsent query text per mode id, for modes with a one-line field.
    const QHash<QString, QString>& modeDrafts() const { return m_modeDrafts; }

    /// The number of the newest search or mode change.
    quint64 searchGeneration() const { return m_searchGeneration; }

    /// Starts a search for `query` in `currentMode` on a later turn and
    /// returns at once; a running search is cancelled and superseded.
    void scheduleSearch();

    /// Makes `mode` current: its draft (or nothing, for a multi-line mode)
    /// becomes the query, the results are cleared, the owning provider is told
    /// and a search of the mode starts.
    void enterMode(const LauncherMode& mode);

Q_SIGNALS:
    /// `query` changed.
    void queryChanged();
    /// `results` was assigned (also to an equal list).
    void resultsChanged();
    /// `selected` changed.
    void selectedChanged();
    /// `isSearching` changed.
    void isSearchingChanged();
    /// `currentMode` was assigned (also to an equal value).
    void currentModeChanged();

private:
    QCoro::Task<> runSearch(SearchQuery query, quint64 generation, CancellationToken cancellation);
    TaskHandle<SearchResultList> startProviderTask(bool isRoot,
                                                   std::shared_ptr<SearchProvider> provider,
                                                   const SearchQuery& query);
    std::shared_ptr<const SearchResult> aliasResult(const QString& typed) const;
    void publishResults(const std::vector<RankedEntry>& entries, const ScoreCache& scoreCache,
                        const std::optional<QString>& previousSelectionID,
                        const SearchQuery& query);

    void setResults(SearchResultList results);
    void setIsSearching(bool searching);
    void setCurrentMode(std::optional<LauncherMode> mode);

    ContributionRegistry& m_contributions;
    CommandRegistry& m_commands;
    UsageRecorder& m_usage;
    CommandAliasStore& m_aliases;
    SettingsStore& m_settings;
    Clock& m_clock;

    QString m_query;
    SearchResultList m_results;
    int m_selected = 0;
    bool m_isSearching = false;
    std::optional<LauncherMode> m_currentMode;
    QHash<QString, QString> m_modeDrafts;
    TaskHandle<> m_searchTask;
    quint64 m_searchGeneration = 0;
};

} // namespace Orv
