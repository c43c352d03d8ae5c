// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TextExpansion/Snippets/Snippet.h"

#include <QList>
#include <QString>

#include <deque>
#include <memory>
#include <mutex>
#include <optional>

namespace Orv {

/// The last characters typed and the snippet triggers they may end with,
/// kept on the thread the key tap reads the keys on, so that only the press
/// that ends a trigger wakes the main thread.
///
/// `setTriggers` and `takeMatch` run on the main thread; `press` on the
/// tap's thread, one press at a time; `clear` and `buffer` while no press
/// runs (the tap stopped, or presses delivered on the calling thread). The
/// typed characters are never logged.
class TypedTriggerWatch {
public:
    /// A trigger as matching needs it.
    struct Trigger {
        QString normalizedTrigger;
        Snippet snippet;
    };

    /// The most user-perceived characters kept of what was typed.
    static constexpr qsizetype bufferLimit = 64;
    /// Key codes that end what was typed, and Delete, which takes back the
    /// last character.
    static constexpr quint32 returnKeyCode = 36;
    static constexpr quint32 tabKeyCode = 48;
    static constexpr quint32 escapeKeyCode = 53;
    static constexpr quint32 deleteKeyCode = 51;

    /// The triggers of `snippets` that can end the kept text; replaces the
    /// earlier ones for the presses from now on.
    void setTriggers(const QList<Snippet>& snippets);

    /// One key press of plain typing: Return, Tab and Escape empty what was
    /// typed, Delete removes its last character, any other key appends
    /// `characters`. When the end then matches a trigger (the longest first,
    /// compared in NFC and case), the typed text empties, the snippet waits
    /// for `takeMatch`, and the answer is true.
    bool press(quint32 keyCode, const QString& characters);

    /// The snippet of the oldest matched trigger not taken yet.
    std::optional<Snippet> takeMatch();

    /// Forgets what was typed and the matches not taken.
    void clear();

    /// What was typed since the last match or break.
    const QString& buffer() const { return m_buffer; }

private:
    std::shared_ptr<const QList<Trigger>> triggers() const;

    mutable std::mutex m_mutex; // guards m_triggers and m_matches
    std::shared_ptr<const QList<Trigger>> m_triggers = std::make_shared<const QList<Trigger>>();
    std::deque<Snippet> m_matches;
    QString m_buffer; // the press thread's own
};

} // namespace Orv
