// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Test doubles for the search model: results with fixed answers, providers
// whose lists the test hands over by hand, commands that record their runs,
// and a harness that owns a model with everything it needs.

#include "Core/Async/Async.h"
#include "Core/Commands/Command.h"
#include "Core/Commands/CommandAliasStore.h"
#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"
#include "Core/Search/SearchModel.h"
#include "Core/Search/SearchProvider.h"
#include "Core/Search/SearchResult.h"
#include "Core/Search/UsageRecorder.h"
#include "Core/Settings/SettingsStore.h"
#include "Platform/fake/FakeClock.h"
#include "SearchServices.h"
#include "StoreFiles.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTest>

#include <coroutine>
#include <deque>
#include <functional>
#include <memory>

namespace Orv::Testing {

/// Runs what the event loop has queued, including what that queues in turn.
inline void drainEventLoop() {
    for (int pass = 0; pass < 10; ++pass)
        QCoreApplication::sendPostedEvents();
}

/// A result whose every answer is set by the test; `score` is fixed.
class FixedResult : public SearchResult {
public:
    explicit FixedResult(QString id, double score = 100, QString title = {})
        : m_id(std::move(id))
        , m_title(title.isEmpty() ? m_id : std::move(title))
        , m_score(score) {}

    QString id() const override { return m_id; }
    QString title() const override { return m_title; }
    std::optional<QString> subtitle() const override { return std::nullopt; }
    ResultIcon icon() const override { return ResultIcon::empty(); }
    CommandInvocation primaryInvocation() const override { return invocation; }
    QString primaryActionTitle() const override {
        return actionTitle ? *actionTitle : SearchResult::primaryActionTitle();
    }
    QList<ResultAction> actions() const override { return resultActions; }
    std::optional<LauncherMode> mode() const override { return carriedMode; }
    bool submitsQuery() const override { return submits; }
    bool keepsPanelOpen() const override { return keepsOpen; }
    QString usageKey() const override { return key.isEmpty() ? m_id : key; }
    bool prefersSelection() const override { return prefersSelected; }
    bool ranksByUsage() const override { return byUsage; }
    bool ranksLast() const override { return last; }
    std::optional<QString> confirmationToast() const override { return toast; }
    double score(const SearchQuery&) const override {
        ++scoreCalls;
        return m_score;
    }

    CommandInvocation invocation{CommandID(QStringLiteral("orv.test.run")), std::nullopt};
    std::optional<QString> actionTitle;
    QList<ResultAction> resultActions;
    std::optional<LauncherMode> carriedMode;
    bool submits = false;
    bool keepsOpen = false;
    QString key;
    bool prefersSelected = false;
    bool byUsage = true;
    bool last = false;
    std::optional<QString> toast;
    mutable int scoreCalls = 0;

private:
    QString m_id;
    QString m_title;
    double m_score;
};

/// A list of fresh `FixedResult`s with these ids, all scoring `score`.
inline SearchResultList fixedResults(const QStringList& ids, double score = 100) {
    SearchResultList list;
    for (const QString& id : ids)
        list.append(std::make_shared<FixedResult>(id, score));
    return list;
}

/// The ids of `results`, in order.
inline QStringList idsOf(const SearchResultList& results) {
    QStringList ids;
    for (const auto& result : results)
        ids.append(result->id());
    return ids;
}

/// A provider that records every request and answers it only when the test
/// calls `answer`, oldest request first. Every request must be answered
/// before the test ends, or its coroutine is never finished.
class ManualProvider : public SearchProvider {
public:
    ManualProvider(QString id, int priority, QStringList* askLog = nullptr)
        : m_id(std::move(id))
        , m_priority(priority)
        , m_askLog(askLog) {}

    QString id() const override { return m_id; }
    int priority() const override { return m_priority; }

    QCoro::Task<SearchResultList> search(SearchQuery query) override {
        asked.append(query);
        if (m_askLog)
            m_askLog->append(m_id);
        auto request = std::make_shared<Request>();
        m_pending.push_back(request);
        co_await Awaiter{request.get()};
        co_return request->results;
    }

    QCoro::Task<> didEnterMode(LauncherMode mode) override {
        entered.append(mode.id);
        co_return;
    }
    QCoro::Task<> didExitMode(LauncherMode mode) override {
        exited.append(mode.id);
        co_return;
    }

    /// Hands `results` to the oldest waiting request; what the model does
    /// with them happens before this returns.
    void answer(SearchResultList results = {}) {
        QVERIFY2(!m_pending.empty(), qPrintable(m_id + QStringLiteral(" has no request")));
        const std::shared_ptr<Request> request = m_pending.front();
        m_pending.pop_front();
        request->results = std::move(results);
        request->answered = true;
        if (request->waiting)
            request->waiting.resume();
    }

    /// Answers every waiting request with nothing.
    void answerAll() {
        while (!m_pending.empty())
            answer();
    }

    /// Requests not answered yet.
    int pendingCount() const { return int(m_pending.size()); }

    QList<SearchQuery> asked;
    QStringList entered;
    QStringList exited;

private:
    struct Request {
        SearchResultList results;
        bool answered = false;
        std::coroutine_handle<> waiting;
    };
    // Holds a plain pointer: g++ 12 may destroy an awaiter temporary twice,
    // which a shared_ptr member does not survive. The frame keeps the request.
    struct Awaiter {
        Request* request;
        bool await_ready() const noexcept { return request->answered; }
        void await_suspend(std::coroutine_handle<> handle) { request->waiting = handle; }
        void await_resume() const noexcept {}
    };

    QString m_id;
    int m_priority;
    QStringList* m_askLog;
    std::deque<std::shared_ptr<Request>> m_pending;
};

/// A provider that answers every request at once with the same results, as
/// one searching what it keeps in memory does.
class AnsweringProvider : public SearchProvider {
public:
    AnsweringProvider(QString id, int priority, SearchResultList results)
        : m_id(std::move(id))
        , m_priority(priority)
        , m_results(std::move(results)) {}

    QString id() const override { return m_id; }
    int priority() const override { return m_priority; }
    QCoro::Task<SearchResultList> search(SearchQuery) override {
        co_return std::as_const(m_results);
    }

private:
    QString m_id;
    int m_priority;
    SearchResultList m_results;
};

/// Checks that `provider` says it answers `query` from memory exactly when
/// `fromMemory`, and that a search it says so of is answered on the turn it
/// is asked: the launcher, asking it at once, does not wait for it.
inline void verifyAnswersFromMemory(SearchProvider& provider, const SearchQuery& query,
                                    bool fromMemory) {
    QCOMPARE(provider.answersFromMemory(query), fromMemory);
    QCoro::Task<SearchResultList> searching = provider.search(query);
    if (fromMemory)
        QVERIFY(searching.isReady());
    QCoro::waitFor(searching);
}

/// A command with a title and subtitle that records the arguments it ran with.
class RecordingCommand : public Command {
public:
    explicit RecordingCommand(CommandID id, QString title = {},
                              std::optional<QString> subtitle = std::nullopt)
        : Command(std::move(id))
        , m_title(std::move(title))
        , m_subtitle(std::move(subtitle)) {}

    QString title() const override { return m_title.isEmpty() ? Command::title() : m_title; }
    std::optional<QString> subtitle() const override { return m_subtitle; }

    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override {
        const QString* text = commandArgument<QString>(argument);
        runs.append(text ? std::optional<QString>(*text) : std::nullopt);
        if (onPerform)
            co_await onPerform();
    }

    QCoro::Task<std::optional<QString>>
    performReportingFailure(std::optional<AnyCommandArgument> argument) override {
        co_await perform(std::move(argument));
        co_return std::as_const(failure);
    }

    /// Every run's argument when it was a QString, else none.
    QList<std::optional<QString>> runs;
    /// What every run reports to the user; none by default.
    std::optional<QString> failure;
    /// Awaited inside every run, when set.
    std::function<QCoro::Task<>()> onPerform;

private:
    QString m_title;
    std::optional<QString> m_subtitle;
};

/// A search model with a private set of folders, a fake clock, registries
/// with the built-in ids placed but nothing registered, and fresh stores.
struct SearchHarness {
    StoreTestEnvironment environment;
    SearchServices services;
    FakeClock& clock = services.clock;
    ContributionRegistry& contributions = services.contributions;
    CommandRegistry& commands = services.commands;
    UsageRecorder& usage = services.usage;
    CommandAliasStore& aliases = services.aliases;
    SettingsStore& settings = services.settings;
    std::unique_ptr<SearchModel> owner =
        std::make_unique<SearchModel>(contributions, commands, usage, aliases, settings, clock);
    SearchModel& model = *owner;

    ~SearchHarness() {
        // A toast still up has a task that ends when the model goes; let it.
        owner.reset();
        drainEventLoop();
    }

    /// Registers a manual provider and returns it.
    std::shared_ptr<ManualProvider> addProvider(const QString& id, int priority,
                                                QStringList* askLog = nullptr) {
        auto provider = std::make_shared<ManualProvider>(id, priority, askLog);
        contributions.registerProvider(provider);
        return provider;
    }

    /// Sets the query and runs the search up to the point where the providers
    /// that start at once have been asked.
    void search(const QString& text) {
        model.setQuery(text);
        model.scheduleSearch();
        drainEventLoop();
    }
};

/// A search harness with one provider under the applications' id.
struct AppsSearchHarness : SearchHarness {
    std::shared_ptr<ManualProvider> apps = addProvider(QStringLiteral("orv.apps.search"), 0);

    /// Publishes `results` for `text` and leaves the search finished.
    void show(const QString& text, SearchResultList results) {
        search(text);
        apps->answer(std::move(results));
    }
};

/// A mode owned by `ownerProviderID`.
inline LauncherMode modeOwnedBy(const QString& ownerProviderID, const QString& id,
                                const QString& displayName = {}, bool multiline = false) {
    LauncherMode mode;
    mode.id = id;
    mode.displayName = displayName;
    mode.ownerProviderID = ownerProviderID;
    mode.multilineInput = multiline;
    return mode;
}

} // namespace Orv::Testing
