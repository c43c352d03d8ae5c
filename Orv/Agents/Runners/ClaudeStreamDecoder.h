// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/AgentEvent.h"
#include "Agents/PartialTextDelta.h"
#include "Agents/Runners/LineCutter.h"

#include <QByteArrayView>
#include <QList>

#include <optional>

namespace Orv {

class Clock;

/// Turns the `claude` tool's standard output, in chunks cut anywhere, into
/// what the runner delivers: each complete line is tried as a streamed
/// fragment first, else decoded for events (the user's echoed text left
/// out); empty lines give nothing. Bytes that are not UTF-8 read as U+FFFD.
/// The unterminated end of the output is decoded for events only. A line
/// longer than `LineCutter`'s limit is dropped (`takeOverflow`). Main thread.
class ClaudeStreamDecoder {
public:
    /// What one output line gave: a fragment, or events (maybe none).
    struct Item {
        /// The streamed fragment the line carried; none for other lines.
        std::optional<PartialTextDelta> delta;
        /// The line's events, in order, when it was no fragment.
        QList<AgentEvent> events;
    };

    /// `clock` stamps the events (one reading per line) and outlives the
    /// decoder.
    explicit ClaudeStreamDecoder(const Clock& clock)
        : m_clock(clock) {}

    /// Adds a chunk of output.
    void append(QByteArrayView chunk) { m_lines.append(chunk); }

    /// What the next complete non-empty line gives; none when no complete
    /// line is left.
    std::optional<Item> next();

    /// Finishes the output once it has ended: hands `deliver` what each
    /// complete non-empty line left gives, then the events of the
    /// unterminated rest, decoded whole (never as a fragment), when there is
    /// one, and empties the decoder. `deliver(const Item&)` returns false to
    /// stop at once (a callback destroyed the reader); this then returns
    /// false too.
    template <typename Deliver>
    bool finish(Deliver&& deliver) {
        return m_lines.drain(
            [this, &deliver](QByteArrayView line) {
                const std::optional<Item> item = decodeLine(line);
                return !item || deliver(*item);
            },
            [this, &deliver](const QByteArray& rest) { return deliver(decodeRest(rest)); });
    }

    /// Drops what is buffered, for a new output.
    void clear() {
        m_lines.takeRest();
        m_lines.takeOverflow();
    }

    /// Whether a line was dropped for its length since the last call.
    bool takeOverflow() { return m_lines.takeOverflow(); }

private:
    std::optional<Item> decodeLine(QByteArrayView line) const;
    Item decodeRest(const QByteArray& rest) const;

    const Clock& m_clock;
    LineCutter m_lines;
};

} // namespace Orv
