// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/Clipboard.h"

#include <QList>
#include <QString>

#include <optional>

namespace Orv {

/// An in-memory clipboard that remembers every call in order, so tests see
/// both what it holds and how it got there. Main thread only.
class FakeClipboard final : public Clipboard {
public:
    /// One call made on the clipboard.
    struct Call {
        /// Which member was called.
        enum class Kind { Clear, SetText } kind;
        /// The text of a `SetText`; empty for `Clear`.
        QString text;

        friend bool operator==(const Call&, const Call&) = default;
    };

    /// Empties the clipboard and records the call.
    void clear() override {
        m_text.reset();
        m_calls.append({Call::Kind::Clear, {}});
    }

    /// Holds `text` and records the call.
    void setText(const QString& text) override {
        m_text = text;
        m_calls.append({Call::Kind::SetText, text});
    }

    /// The plain text held; none when empty.
    const std::optional<QString>& text() const { return m_text; }

    /// Every call so far, oldest first.
    const QList<Call>& calls() const { return m_calls; }

private:
    std::optional<QString> m_text;
    QList<Call> m_calls;
};

} // namespace Orv
