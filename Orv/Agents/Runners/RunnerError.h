// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace Orv {

/// Why a runner's `start()` failed. Every runner kind fails the same three
/// ways and words them for its own tool (`ClaudeStreamRunner::errorTexts()`
/// and the like). Plain value; any thread.
struct RunnerError {
    /// The three failures, in this order.
    enum class Kind {
        /// The tool could not be started; `underlying` says why.
        launchFailed,
        /// The tool's executable was found nowhere.
        cliNotFound,
        /// The runner is busy.
        alreadyRunning,
    };

    /// How one runner kind words its failures.
    struct Texts {
        /// The tool's name in "failed to launch NAME: " and "NAME CLI not found".
        QString toolName;
        /// The whole text of `alreadyRunning`.
        QString alreadyRunning;
        /// The environment variable the user points at the tool
        /// ("ORV_CLAUDE_PATH"), named by `cliNotFound`'s text.
        QString pathVariable = {};

        friend bool operator==(const Texts&, const Texts&) = default;
    };

    /// Which failure it is.
    Kind kind = Kind::launchFailed;
    /// The runner kind's wording.
    Texts texts;
    /// For `launchFailed`: the description of the error met while starting
    /// the tool (the platform's, or which working folder was refused).
    QString underlying;

    /// `launchFailed` with `underlying` as its cause.
    static RunnerError launchFailed(Texts texts, QString underlying);
    /// `cliNotFound`.
    static RunnerError cliNotFound(Texts texts);
    /// `alreadyRunning`.
    static RunnerError alreadyRunning(Texts texts);

    /// The only text a user sees of the failure: "failed to launch NAME: "
    /// and the cause; "NAME CLI not found on PATH or in the usual install
    /// folders; set VARIABLE to its full path" (only "NAME CLI not found"
    /// without a variable); or the runner's busy text.
    QString localizedDescription() const;

    friend bool operator==(const RunnerError&, const RunnerError&) = default;
};

} // namespace Orv
