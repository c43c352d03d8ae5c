// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextExpansion/Snippets/TypedTriggerWatch.h"

#include "Core/Matching/GraphemeBoundaries.h"

namespace Orv {

namespace {

// Matches the end of the typed text against the triggers on the press thread and queues hits for
// the main thread to take. The trigger list is never altered once shared but replaced whole, so a
// press finishes with the list it fetched. The mutex covers that pointer and the queue; the typed
// text has no lock and relies on the calling rules. Triggers and typed text are both composed
// here, so an accent typed either way compares equal.
QString normalized(const QString& text) {
    return text.normalized(QString::NormalizationForm_C);
}

} // namespace

// The given order is kept and press takes the first hit, so snippets must come longest trigger
// first and without empty triggers, as an empty one ends every text.
void TypedTriggerWatch::setTriggers(const QList<Snippet>& snippets) {
    QList<Trigger> triggers;
    for (const Snippet& snippet : snippets) {
        // One longer than the buffer can never be its end.
        if (GraphemeBoundaries(snippet.trigger).count() <= bufferLimit)
            triggers.append({normalized(snippet.trigger), snippet});
    }
    // Built before locking, so normalizing a long list never holds up a press.
    auto shared = std::make_shared<const QList<Trigger>>(std::move(triggers));
    const std::lock_guard lock(m_mutex);
    m_triggers = std::move(shared);
}

std::shared_ptr<const QList<TypedTriggerWatch::Trigger>> TypedTriggerWatch::triggers() const {
    const std::lock_guard lock(m_mutex);
    return m_triggers;
}

bool TypedTriggerWatch::press(quint32 keyCode, const QString& characters) {
    switch (keyCode) {
    case returnKeyCode:
    case tabKeyCode:
    case escapeKeyCode:
        m_buffer.clear();
        return false;
    case deleteKeyCode:
        if (!m_buffer.isEmpty()) {
            const GraphemeBoundaries typed(m_buffer);
            // With "ab" typed, the count is 2 and character 1 starts at unit 1, leaving "a"; an
            // accented letter goes whole, even when it takes several units.
            m_buffer.truncate(typed.start(typed.count() - 1));
        }
        return false;
    default:
        break;
    }
    if (characters.isEmpty())
        return false;
    m_buffer += characters;
    const GraphemeBoundaries kept(m_buffer);
    // At 65 characters, everything before the start of character 1 goes, which leaves the newest
    // 64.
    if (kept.count() > bufferLimit)
        m_buffer.remove(0, kept.start(kept.count() - bufferLimit));

    const QString typed = normalized(m_buffer);
    std::optional<GraphemeBoundaries> typedCharacters;
    const std::shared_ptr<const QList<Trigger>> current = triggers();
    for (const Trigger& trigger : *current) {
        if (!typed.endsWith(trigger.normalizedTrigger))
            continue;
        // Whole characters only: "e" is not the end of "e" with an accent
        // that has no composed form.
        if (!typedCharacters)
            typedCharacters.emplace(typed);
        // For "hi;sig" and ";sig" this asks about position 6 - 4 = 2, where a character begins.
        if (!typedCharacters->isBoundary(typed.size() - trigger.normalizedTrigger.size()))
            continue;
        m_buffer.clear();
        const std::lock_guard lock(m_mutex);
        m_matches.push_back(trigger.snippet);
        return true;
    }
    return false;
}

std::optional<Snippet> TypedTriggerWatch::takeMatch() {
    const std::lock_guard lock(m_mutex);
    if (m_matches.empty())
        return std::nullopt;
    Snippet snippet = std::move(m_matches.front());
    m_matches.pop_front();
    return snippet;
}

void TypedTriggerWatch::clear() {
    m_buffer.clear();
    const std::lock_guard lock(m_mutex);
    m_matches.clear();
}

} // namespace Orv
