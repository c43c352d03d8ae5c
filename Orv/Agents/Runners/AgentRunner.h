// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/AgentEvent.h"
#include "Agents/PartialTextDelta.h"
#include "Agents/Runners/RunnerError.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace Orv {

/// What a runner hands its owner. Every callback is called on the main
/// thread from the event loop, never from inside `start()`, `send()` or
/// `stop()`, and never after the runner is destroyed. A callback may drop
/// the runner.
struct AgentRunnerCallbacks {
    /// Every decoded event, in output order.
    std::function<void(const AgentEvent&)> onEvent;
    /// Every streamed fragment of answer text.
    std::function<void(const PartialTextDelta&)> onPartialDelta;
    /// The tool's output ended (once per tool); the owner forgets the runner.
    std::function<void()> onClose;
};

/// Drives one outside agent tool for one conversation and turns what it
/// prints into agent events. The owner is its only strong holder; before it
/// replaces or drops a runner it calls `stop()`. A dropped runner never
/// kills its tool: a tool still running is handed to the `ProcessReaper`
/// and finishes by itself. Main thread.
class AgentRunner : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    /// Starts the runner's tool (or prepares to, for runners that start one
    /// per prompt): the error when it could not.
    [[nodiscard]] virtual std::optional<RunnerError> start() = 0;

    /// Hands one prompt to the tool. Never fails to the caller: a failure
    /// arrives later as a `streamError` event.
    virtual void send(const QString& prompt) = 0;

    /// Ends the runner's work; never fails.
    virtual void stop() = 0;
};

} // namespace Orv
