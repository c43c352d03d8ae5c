// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <utility>

namespace Orv {

/// Cuts a byte stream into lines at each line feed (0x0A), as the agent
/// runners read their tools' output. Bytes are never decoded here, so a chunk
/// may end anywhere, even inside a multi-byte character; a carriage return
/// before the line feed stays in the line.
///
/// A line is at most `maxLineLength` bytes: one that grows past it is
/// dropped, with the rest of it up to its line feed as it comes, and
/// `takeOverflow` says so once. So a stream without line feeds holds at most
/// about the limit and one chunk.
///
/// The work is linear in the bytes received: each byte is searched for the
/// line feed once, however many chunks a long line takes, and consumed lines
/// are dropped from the front of the buffer only once they make up at least
/// half of it. Main thread (one cutter per reader).
class LineCutter {
public:
    /// The longest line the agent runners take: 64 MiB.
    static constexpr qsizetype defaultMaxLineLength = qsizetype(64) << 20;

    explicit LineCutter(qsizetype maxLineLength = defaultMaxLineLength)
        : m_maxLineLength(maxLineLength) {}

    /// Adds the bytes of `chunk` after those received before.
    void append(QByteArrayView chunk);

    /// The next complete line, without its line feed (possibly empty), and
    /// consumes it; none when no complete line is buffered. The view stays
    /// valid until the next `append`, `nextLine` or `takeRest`.
    std::optional<QByteArrayView> nextLine();

    /// Everything received and not yet returned as a line (the unterminated
    /// end of the stream), and empties the cutter; nothing while a line too
    /// long is being dropped.
    QByteArray takeRest();

    /// Whether a line was dropped for its length since the last call.
    bool takeOverflow() { return std::exchange(m_overflowed, false); }

    /// Finishes a stream that has ended: hands `decodeLine` each complete
    /// line left (a QByteArrayView, as `nextLine` gives it), then
    /// `decodeRest` the unterminated end (a QByteArray) when there is one,
    /// leaving the cutter empty. Either returns false to stop at once (a
    /// callback destroyed the reader); this then returns false too.
    template <typename DecodeLine, typename DecodeRest>
    bool drain(DecodeLine&& decodeLine, DecodeRest&& decodeRest) {
        while (const std::optional<QByteArrayView> line = nextLine()) {
            if (!decodeLine(*line))
                return false;
        }
        const QByteArray rest = takeRest();
        return rest.isEmpty() || decodeRest(rest);
    }

    /// Whether no unconsumed byte is buffered.
    bool isEmpty() const { return m_start == m_buffer.size(); }

private:
    /// Drops the buffered start of a line that is too long, and the rest of
    /// it as it comes.
    void dropLongLine();

    qsizetype m_maxLineLength;
    QByteArray m_buffer;
    /// Where the first unconsumed byte is.
    qsizetype m_start = 0;
    /// Bytes before this offset hold no line feed after `m_start`.
    qsizetype m_searched = 0;
    /// The bytes coming belong to a line too long, up to its line feed.
    bool m_dropping = false;
    bool m_overflowed = false;
};

} // namespace Orv
