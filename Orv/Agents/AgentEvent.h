// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>
#include <variant>

namespace Orv {

/// One event of an agent conversation, as a runner decodes it from a tool's
/// output or the transcript reader from a stored conversation. Events have no
/// equality of their own: they are told apart by `eventID` (the payloads
/// compare, for tests and decoders). Plain value; any thread.
struct AgentEvent {
    /// The tool reported the start of its session.
    struct SessionInit {
        QUuid sessionUUID; ///< The tool's session id.
        QString model;     ///< The model in use.
        QStringList tools; ///< The names of the tool's tools.
        friend bool operator==(const SessionInit&, const SessionInit&) = default;
    };
    /// A prompt of the user.
    struct UserMessage {
        QString text;
        QDateTime at;
        friend bool operator==(const UserMessage&, const UserMessage&) = default;
    };
    /// One complete block of assistant text.
    struct AssistantText {
        QString text;
        QDateTime at;
        friend bool operator==(const AssistantText&, const AssistantText&) = default;
    };
    /// The agent called a tool.
    struct ToolUse {
        QString toolUseID; ///< Matched by the `ToolResult` that answers the call.
        QString name;      ///< The tool's name.
        QString inputJSON; ///< The tool's input as JSON text.
        QDateTime at;
        friend bool operator==(const ToolUse&, const ToolUse&) = default;
    };
    /// The result of the `ToolUse` with the same `toolUseID`.
    struct ToolResult {
        QString toolUseID;
        QString output;
        bool isError = false;
        QDateTime at;
        friend bool operator==(const ToolResult&, const ToolResult&) = default;
    };
    /// The turn ended. The figures are those the tool reported; it has no
    /// time of its own.
    struct Completion {
        QString stopReason;
        std::optional<double> costUSD;    ///< In US dollars.
        std::optional<qint64> durationMs; ///< In milliseconds.
        std::optional<qint64> inputTokens;
        std::optional<qint64> outputTokens;
        friend bool operator==(const Completion&, const Completion&) = default;
    };
    /// The turn failed or the tool reported an error.
    struct StreamError {
        QString message; ///< What went wrong, in words meant for the user.
        QDateTime at;
        friend bool operator==(const StreamError&, const StreamError&) = default;
    };

    /// What happened, with its content; the alternatives in this order.
    using Kind = std::variant<SessionInit, UserMessage, AssistantText, ToolUse, ToolResult,
                              Completion, StreamError>;

    /// Made fresh with the event; the event's identity.
    QUuid eventID;
    /// What happened, with its content.
    Kind kind;

    /// An event of `kind` with a fresh `eventID`.
    static AgentEvent make(Kind kind);

    /// The event's identity, its `eventID`.
    QUuid id() const { return eventID; }

    /// The time the event carries; none for `SessionInit` and `Completion`.
    std::optional<QDateTime> at() const;

    /// Whether the event is of the alternative `T`.
    template <typename T>
    bool is() const {
        return std::holds_alternative<T>(kind);
    }

    /// The payload when the event is of the alternative `T`, else null.
    template <typename T>
    const T* as() const {
        return std::get_if<T>(&kind);
    }
};

} // namespace Orv
