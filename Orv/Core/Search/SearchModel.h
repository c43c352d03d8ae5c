// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Async/CancellationToken.h"
#include "Core/Async/TaskHandle.h"
#include "Core/Commands/CommandInvocation.h"
#include "Core/Launcher/LauncherMode.h"
#include "Core/Launcher/LauncherToasts.h"
#include "Core/Launcher/PastedAttachments.h"
#include "Core/Launcher/ResultAction.h"
#include "Core/Search/RankedEntry.h"
#include "Core/Search/ResultRanking.h"
#include "Core/Search/SearchPlaceholderHint.h"
#include "Core/Search/SearchProvider.h"
#include "Core/Search/SearchQuery.h"
#include "Core/Search/SearchResult.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <chrono>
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
/// results and the selection, the search that fans the query out to the
/// providers and merges what they return, running the chosen result or
/// action, entering and leaving modes. It owns the panel's toast
/// (`LauncherToasts`) and the pasted attachments (`PastedAttachments`), which
/// its runs show and send.
///
/// A search asks its providers, each in a task of its own (a late tier late,
/// unless the provider answers from memory, by its placement or for the
/// query), and merges their lists strictly
/// in provider order. It publishes the ranked list only where it must wait
/// for a provider's list, at most every 0.03 s, and once more at the end when
/// a publish was skipped: lists already in, and those of providers answering
/// from memory, join the lists before them, so a keystroke nothing slow
/// answers is one publish. A newer search, a mode change or a reset supersedes
/// it: from then on it publishes nothing and leaves `isSearching` alone.
///
/// Leaving a mode with a one-line field keeps its unsent text as the mode's
/// draft, which comes back when the mode is entered again. Pasted
/// attachments and their token numbers outlive resets and mode changes; only
/// a submitted query or the user removes them.
///
/// Properties notify only when they really change, except `results` and
/// `currentMode`, which notify on every assignment. The
/// registries, stores and clock are the application's and must outlive the
/// model and its tasks. Main thread only.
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
    /// How long Return waits at most for the running search to bring its
    /// last lists before it runs the selected row.
    static constexpr std::chrono::milliseconds submitSettleLimit{500};
    /// The match Tab needs to enter a mode from the typed text.
    static constexpr double modeMatchThreshold = 820;

    /// A model over the given registries and stores; `clock` times the
    /// provider starts and the publishing.
    SearchModel(ContributionRegistry& contributions, CommandRegistry& commands,
                UsageRecorder& usage, CommandAliasStore& aliases, SettingsStore& settings,
                Clock& clock, QObject* parent = nullptr);
    ~SearchModel() override;

    /// The clock the model and its views time their work on.
    Clock& clock() const { return m_clock; }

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

    /// Unsent query text per mode id, for modes with a one-line field, as typed.
    const QHash<QString, QString>& modeDrafts() const { return m_modeDrafts; }

    /// The number of the newest search or mode change.
    quint64 searchGeneration() const { return m_searchGeneration; }

    /// The panel's toast, which failed and confirmed runs show.
    LauncherToasts& toasts() { return m_toasts; }
    /// See `toasts()`.
    const LauncherToasts& toasts() const { return m_toasts; }

    /// The pasted long texts and images that a submitted query sends.
    PastedAttachments& attachments() { return m_attachments; }
    /// See `attachments()`.
    const PastedAttachments& attachments() const { return m_attachments; }

    /// Starts a search for `query` in `currentMode` on a later turn and
    /// returns at once; a running search is cancelled and superseded.
    void scheduleSearch();

    /// Return: runs the selected result, once the running search has
    /// published its last list (waiting `submitSettleLimit` at most). A
    /// result that carries a mode enters it; one that submits the query sends
    /// the typed text (pasted texts expanded, pasted images as "[image: PATH]"
    /// lines) as its argument and then clears the query and the attachments;
    /// nothing runs when that text is empty. Records the use, for a command
    /// once it ran without reporting a failure. A command that reports a
    /// failure shows it as a toast and keeps the panel. Answers whether the
    /// panel should hide.
    QCoro::Task<bool> submit();

    /// Runs `action` of the selected result and, unless it reports a
    /// failure, records the result's use. An action with a confirmation toast
    /// shows it and searches again; a command that reports a failure shows it
    /// instead and keeps the panel. Answers whether the panel should hide.
    QCoro::Task<bool> performAction(ResultAction action);

    /// Runs a key binding of the current mode; records no use.
    QCoro::Task<> performInvocation(CommandInvocation invocation);

    /// Tab: once the running search has published its last list (waiting
    /// `submitSettleLimit` at most, as Return does), enters the mode of the
    /// selected result or, failing that, of the result whose title or mode
    /// name the typed text matches best (820 or more; on equal matches the
    /// title first in code-point order). Answers whether a mode was entered.
    QCoro::Task<bool> enterModeFromQuery();

    /// Makes `mode` current: its draft (or nothing, for a multi-line mode)
    /// becomes the query, the results are cleared, the owning provider is told
    /// and a search of the mode starts.
    void enterMode(const LauncherMode& mode);

    /// Escape inside a mode: back to the root with an empty query and no
    /// results. The text typed in a one-line mode is kept as its draft, or the
    /// draft removed when only white space was typed. Starts no search.
    void exitMode();

    /// Stops the running search and returns to the empty root (leaving a mode
    /// as `exitMode` does). Keeps the attachments, drafts and toast.
    void reset();

    /// Removes the attachment `id`; a text's token is taken out of the query
    /// first, an image's file is deleted. An unknown id changes nothing.
    void removeAttachment(const QUuid& id);

    /// The ghost text after the typed text: the rest of the first result's
    /// title when the title begins with the typed text (ignoring case and
    /// diacritics) and matches it by 820 or more, then " - " and the result's
    /// action title. None for one character or less.
    std::optional<QString> inlineCompletion() const;

    /// The hints of the empty search field (the features register them) that
    /// have not been used yet, in their order.
    QList<SearchPlaceholderHint> visiblePlaceholderHints() const;

    /// Records in the settings that the hint of `mode`, if it has one, is used.
    void markPlaceholderHintCompleted(const LauncherMode& mode);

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
    /// `modeDrafts` changed.
    void modeDraftsChanged();

private:
    QCoro::Task<> untilSearchSettles();
    QCoro::Task<bool> untilSearchSettlesForKey(bool& keyWaits);
    QCoro::Task<> runSearch(SearchQuery query, quint64 generation, CancellationToken cancellation);
    TaskHandle<SearchResultList> startProviderTask(bool startsLate,
                                                   std::shared_ptr<SearchProvider> provider,
                                                   const SearchQuery& query);
    std::shared_ptr<const SearchResult> aliasResult(const QString& typed) const;
    void publishResults(const std::vector<RankedEntry>& entries, const ScoreCache& scoreCache,
                        const std::optional<QString>& previousSelectionID,
                        const SearchQuery& query);

    void setResults(SearchResultList results);
    void setIsSearching(bool searching);
    void setCurrentMode(std::optional<LauncherMode> mode);
    void setModeDrafts(QHash<QString, QString> drafts);
    void clearResults();
    std::shared_ptr<const SearchResult> selectedResult() const;
    void recordUse(const SearchResult& result);
    void enterModeOf(const SearchResult& result);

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
    bool m_submitWaitsForSearch = false;
    bool m_tabWaitsForSearch = false;
    std::optional<LauncherMode> m_currentMode;
    QHash<QString, QString> m_modeDrafts;
    TaskHandle<> m_searchTask;
    quint64 m_searchGeneration = 0;
    LauncherToasts m_toasts{m_clock};
    PastedAttachments m_attachments;
};

} // namespace Orv
