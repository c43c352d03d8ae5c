#pragma once

#include <QString>

#include <functional>

namespace Orv {

/// Diagnostics: one line per call on standard error, exactly the text given.
///
/// Callers write the whole line, including its "orv: " prefix; no category,
/// time stamp or level is added. Thread-safe: any thread may log. Never pass a
/// secret (a token, a password, clipboard contents) to it.
class Log {
public:
    using Sink = std::function<void(const QString& line)>;

    /// Writes `line` followed by a newline to standard error (or to the
    /// installed sink) and flushes it.
    static void write(const QString& line);

    /// Replaces where lines go and returns the previous sink; an empty sink
    /// restores standard error. Meant for tests that read what was logged.
    static Sink setSink(Sink sink);
};

} // namespace Orv
