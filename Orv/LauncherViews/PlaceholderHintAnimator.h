// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Async/CancellationToken.h"
#include "Core/Async/TaskHandle.h"
#include "Core/Search/SearchPlaceholderHint.h"
#include "LauncherViews/LauncherSearch.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <optional>

namespace Orv {

/// Types the hints of the empty search field into its placeholder, one
/// user-perceived character at a time: at the root with an empty query
/// (white space and line breaks count as empty), 3.2 s after a start, each
/// hint shown for 2.8 s, then 4.5 s of the default placeholder before the
/// next, at most six hints per start. The position in the hint list survives
/// restarts and is taken modulo the current number of hints.
///
/// The search bar owns one, restarts it when the query, the mode or the hint
/// list changes and stops it when the bar goes away; every wait runs on the
/// search's clock. Main thread only.
class PlaceholderHintAnimator : public QObject {
    Q_OBJECT
    QML_ELEMENT

    /// The launcher's search: its query, mode and clock.
    Q_PROPERTY(Orv::LauncherSearch* search READ search WRITE setSearch NOTIFY searchChanged)
    /// The hints to type, a list of `searchPlaceholderHint`; the search bar
    /// binds the search's visible hints.
    Q_PROPERTY(QVariantList hints READ hintValues WRITE setHintValues NOTIFY hintsChanged)
    /// The hint typed so far: undefined for none (the field shows its default
    /// placeholder), a text (also an empty one) otherwise.
    Q_PROPERTY(QVariant animatedPlaceholder READ animatedPlaceholderValue NOTIFY
                   animatedPlaceholderChanged)
    /// The index of the next hint to type.
    Q_PROPERTY(int placeholderHintIndex READ placeholderHintIndex WRITE setPlaceholderHintIndex
                   NOTIFY placeholderHintIndexChanged)

public:
    /// The wait before the first hint of a start.
    static constexpr std::chrono::milliseconds firstHintDelay{3200};
    /// The pause after each typed character.
    static constexpr std::chrono::milliseconds characterPause{42};
    /// How long a finished hint stays.
    static constexpr std::chrono::milliseconds holdTime{2800};
    /// The gap between hints, with the default placeholder.
    static constexpr std::chrono::milliseconds hintGap{4500};
    /// Hints typed per start, at most.
    static constexpr int hintsPerStart = 6;

    /// An animator with no search; it types nothing until it has one.
    explicit PlaceholderHintAnimator(QObject* parent = nullptr);
    /// Cancels the running loop.
    ~PlaceholderHintAnimator() override;

    /// See the property.
    LauncherSearch* search() const { return m_search; }
    /// See the property.
    void setSearch(LauncherSearch* search);
    /// See the property.
    const QList<SearchPlaceholderHint>& hints() const { return m_hints; }
    /// See the property.
    void setHints(const QList<SearchPlaceholderHint>& hints);
    /// See the property.
    QVariantList hintValues() const;
    /// See the property; entries that are not hints are skipped.
    void setHintValues(const QVariantList& hints);
    /// See the property.
    const std::optional<QString>& animatedPlaceholder() const { return m_placeholder; }
    /// See the property.
    QVariant animatedPlaceholderValue() const;
    /// See the property.
    int placeholderHintIndex() const { return m_index; }
    /// See the property.
    void setPlaceholderHintIndex(int index);

    /// Cancels the running loop and, when hints are wanted (at the root, an
    /// empty query, at least one hint), starts a new one; otherwise clears
    /// the placeholder.
    Q_INVOKABLE void restartPlaceholderAnimation();
    /// Cancels the running loop and forgets it, leaving the placeholder as
    /// it is: the bar went away.
    Q_INVOKABLE void stopPlaceholderAnimation();

    /// Whether a loop is stored and has not ended.
    bool isRunning() const { return m_task.isValid() && !m_task.isFinished(); }

Q_SIGNALS:
    /// See the property.
    void searchChanged();
    /// See the property.
    void hintsChanged();
    /// The ids of `hints` changed (not emitted for a list of the same ids).
    void hintIdsChanged();
    /// See the property.
    void animatedPlaceholderChanged();
    /// See the property.
    void placeholderHintIndexChanged();

private:
    bool wantsHints() const;
    void setPlaceholder(const std::optional<QString>& placeholder);
    static QCoro::Task<> hintLoop(QPointer<PlaceholderHintAnimator> self, CancellationToken token);

    QPointer<LauncherSearch> m_search;
    QList<SearchPlaceholderHint> m_hints;
    std::optional<QString> m_placeholder;
    int m_index = 0;
    TaskHandle<> m_task;
};

} // namespace Orv
