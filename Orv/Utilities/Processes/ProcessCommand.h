// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace Orv {

/// A typed request to quit applications: "kill" or "quit", then a filter on
/// the application's name or desktop-file id. Plain value; any thread.
struct ProcessCommand {
    /// "kill" or "quit", as the text began (either means the same).
    QString verb;
    /// The rest of the text, trimmed, as typed; empty for the verb alone.
    QString filter;

    /// Field by field.
    friend bool operator==(const ProcessCommand&, const ProcessCommand&) = default;
};

/// `text` (trimmed by the caller) read as a process command: the verb alone,
/// in any case, or the verb and a blank followed by the filter. Anything
/// else ("killall", "quitting", text before the verb) gives none. Pure; any
/// thread.
std::optional<ProcessCommand> parseProcessCommand(QStringView text);

} // namespace Orv
