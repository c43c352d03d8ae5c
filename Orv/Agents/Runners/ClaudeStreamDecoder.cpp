// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Runners/ClaudeStreamDecoder.h"

#include "Agents/Runners/ClaudeLineDecoder.h"
#include "Agents/Runners/ValidUtf8.h"
#include "Core/Async/Clock.h"

namespace Orv {

// Repairs the bytes of each complete line, tries it as a fragment, then decodes it for events.
// Empty lines are skipped here, so none means that no complete line is left.
std::optional<ClaudeStreamDecoder::Item> ClaudeStreamDecoder::next() {
    while (const std::optional<QByteArrayView> line = m_lines.nextLine()) {
        if (std::optional<Item> item = decodeLine(*line))
            return item;
    }
    return std::nullopt;
}

std::optional<ClaudeStreamDecoder::Item>
ClaudeStreamDecoder::decodeLine(QByteArrayView view) const {
    if (view.isEmpty())
        return std::nullopt;
    // Decoded at once: the view lasts until the cutter changes.
    const QByteArray line = validUtf8(QByteArray::fromRawData(view.data(), view.size()));
    if (std::optional<PartialTextDelta> delta = parseClaudePartialDelta(line))
        return Item{std::move(delta), {}};
    // A line that decodes to nothing still gives an item, with no events, so next() returns to its
    // caller instead of moving on.
    return Item{std::nullopt, parseClaudeLine(line, false, m_clock.now())};
}

ClaudeStreamDecoder::Item ClaudeStreamDecoder::decodeRest(const QByteArray& rest) const {
    return Item{std::nullopt, parseClaudeLine(validUtf8(rest), false, m_clock.now())};
}

} // namespace Orv
