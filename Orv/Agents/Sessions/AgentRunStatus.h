// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace Orv {

/// Where a turn of a conversation stands: running, completed, or failed with
/// a message. Two statuses are equal when they are the same state and, when
/// failed, have equal messages. Plain value; any thread.
class AgentRunStatus {
public:
    /// The states, in their fixed order.
    enum class State {
        Running,   ///< The turn has not ended yet.
        Completed, ///< A completion ended the turn.
        Failed,    ///< An error ended the turn; see `message()`.
    };

    /// A running turn.
    AgentRunStatus() = default;

    /// A running turn.
    static AgentRunStatus running() { return AgentRunStatus(); }
    /// A completed turn.
    static AgentRunStatus completed() { return AgentRunStatus(State::Completed, {}); }
    /// A turn failed with `message`.
    static AgentRunStatus failed(QString message) {
        return AgentRunStatus(State::Failed, std::move(message));
    }

    /// Which state the turn is in.
    State state() const { return m_state; }
    /// The failure's message; empty unless `Failed`.
    const QString& message() const { return m_message; }

    friend bool operator==(const AgentRunStatus&, const AgentRunStatus&) = default;

private:
    AgentRunStatus(State state, QString message)
        : m_state(state)
        , m_message(std::move(message)) {}

    State m_state = State::Running;
    QString m_message;
};

} // namespace Orv
