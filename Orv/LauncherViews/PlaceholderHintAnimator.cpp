// SPDX-License-Identifier: GPL-3.0-or-later
#include "LauncherViews/PlaceholderHintAnimator.h"

#include "Core/Async/Async.h"
#include "Core/Matching/GraphemeBoundaries.h"
#include "Core/Search/SearchModel.h"
#include "LauncherViews/LauncherSearch.h"
#include "LauncherViews/VariantLists.h"

namespace Orv {

namespace {

// Keeps the list's order, so the same ids in another order compare as different.
QStringList idsOf(const QList<SearchPlaceholderHint>& hints) {
    QStringList ids;
    for (const SearchPlaceholderHint& hint : hints)
        ids.append(hint.id);
    return ids;
}

} // namespace

PlaceholderHintAnimator::PlaceholderHintAnimator(QObject* parent)
    : QObject(parent) {}

// The loop holds the animator only through a QPointer, so a loop still waiting here finds it null
// when it resumes and returns.
PlaceholderHintAnimator::~PlaceholderHintAnimator() {
    m_task.cancel();
}

void PlaceholderHintAnimator::setSearch(LauncherSearch* search) {
    if (search == m_search)
        return;
    m_search = search;
    Q_EMIT searchChanged();
}

void PlaceholderHintAnimator::setHints(const QList<SearchPlaceholderHint>& hints) {
    if (hints == m_hints)
        return;
    // Compared before `m_hints` is overwritten, since the old ids are gone afterwards. A hint
    // whose text alone changed emits `hintsChanged` but not `hintIdsChanged`.
    const bool idsChanged = idsOf(hints) != idsOf(m_hints);
    m_hints = hints;
    Q_EMIT hintsChanged();
    if (idsChanged)
        Q_EMIT hintIdsChanged();
}

QVariantList PlaceholderHintAnimator::hintValues() const {
    return toVariantList(m_hints);
}

void PlaceholderHintAnimator::setHintValues(const QVariantList& values) {
    setHints(fromVariantList<SearchPlaceholderHint>(values));
}

QVariant PlaceholderHintAnimator::animatedPlaceholderValue() const {
    return m_placeholder ? QVariant(*m_placeholder) : QVariant();
}

// Takes any int, negative or past the end; `hintLoop` brings it into range when it picks a hint.
void PlaceholderHintAnimator::setPlaceholderHintIndex(int index) {
    if (index == m_index)
        return;
    m_index = index;
    Q_EMIT placeholderHintIndexChanged();
}

void PlaceholderHintAnimator::restartPlaceholderAnimation() {
    // Cancelled before another loop starts, so that two loops do not type into the same
    // placeholder.
    m_task.cancel();
    m_task = {};
    if (wantsHints()) {
        // The body runs on a later turn, by when the animator may be gone.
        m_task = startTask(
            [self = QPointer(this)](CancellationToken token) { return hintLoop(self, token); });
        return;
    }
    setPlaceholder(std::nullopt);
}

void PlaceholderHintAnimator::stopPlaceholderAnimation() {
    m_task.cancel();
    m_task = {};
}

bool PlaceholderHintAnimator::wantsHints() const {
    // `m_search` is a QPointer and turns null when the search is destroyed, so it is tested before
    // anything is read from it.
    return m_search && !m_search->currentMode().isValid() &&
           m_search->query().trimmed().isEmpty() && !m_hints.isEmpty();
}

void PlaceholderHintAnimator::setPlaceholder(const std::optional<QString>& placeholder) {
    if (placeholder == m_placeholder)
        return;
    m_placeholder = placeholder;
    Q_EMIT animatedPlaceholderChanged();
}

// Static, with `self` and `token` held in the coroutine's frame: the animator can be destroyed
// during any wait, so `self` is tested after each `co_await` before a member is touched.
QCoro::Task<> PlaceholderHintAnimator::hintLoop(QPointer<PlaceholderHintAnimator> self,
                                                CancellationToken token) {
    if (!self || !self->m_search)
        co_return;
    // The application's clock outlives every view and its tasks.
    Clock& clock = self->m_search->model().clock();
    self->setPlaceholder(std::nullopt);
    SleepAwaiter firstWait = sleep(clock, firstHintDelay, token);
    co_await firstWait;
    int finished = 0;
    for (;;) {
        if (!self)
            co_return;
        if (token.isCancelled() || !self->wantsHints()) {
            self->setPlaceholder(std::nullopt);
            co_return;
        }
        const qsizetype count = self->m_hints.size();
        // The double modulo also brings a negative index into range: with 3 hints, 7 gives 1, and
        // -1 gives -1 + 3 = 2. `count` is not zero, as `wantsHints` has just seen a hint.
        const qsizetype position = ((self->m_index % count) + count) % count;
        // A copy, so a hint list replaced during the waits below does not change the text being
        // typed.
        const QString text = self->m_hints.at(position).text;
        // Moved on before typing starts, so a restart midway goes on with the next hint instead of
        // repeating this one.
        self->setPlaceholderHintIndex(int((position + 1) % count));
        // An empty text, not nullopt: the default placeholder goes away and the typing step below
        // has a value to append to.
        self->setPlaceholder(QString());

        // One step per user-perceived character: an emoji with its modifier
        // or a flag appears whole.
        const GraphemeBoundaries characters(text);
        for (qsizetype index = 0; index < characters.count(); ++index) {
            if (token.isCancelled())
                co_return;
            if (self->m_placeholder) {
                // The character's length is the distance to the next start, so the last one relies
                // on `start(count)` being the end of the text.
                const qsizetype start = characters.start(index);
                self->setPlaceholder(*self->m_placeholder +
                                     text.mid(start, characters.start(index + 1) - start));
            }
            SleepAwaiter pause = sleep(clock, characterPause, token);
            co_await pause;
            if (!self)
                co_return;
        }
        SleepAwaiter hold = sleep(clock, holdTime, token);
        co_await hold;
        if (!self)
            co_return;
        self->setPlaceholder(std::nullopt);
        SleepAwaiter gap = sleep(clock, hintGap, token);
        co_await gap;
        if (!self)
            co_return;
        // A hint counts once its gap has passed too: one of 10 characters takes 10 × 42 + 2800 +
        // 4500 = 7720 ms. After the sixth the loop ends until the next restart.
        if (token.isCancelled() || ++finished == hintsPerStart) {
            self->setPlaceholder(std::nullopt);
            co_return;
        }
    }
}

} // namespace Orv
