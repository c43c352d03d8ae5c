// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/ClaudeStreamDecoder.h"

#include "Agents/ClaudeLineDecoder.h"
#include "Core/Async/Clock.h"

namespace Orv {

// Turns the tool's buffered output into items, one for each line that is not empty: either a
// partial text delta or a list of events. A line is tried as a delta first and parsed for events
// only when it is none. finish decodes what is left over in the buffer, so it belongs after next
// has run dry.
std::optional<ClaudeStreamDecoder::Item> ClaudeStreamDecoder::next() {
    while (const std::optional<QByteArrayView> view = m_lines.nextLine()) {
        if (view->isEmpty())
            continue;
        // Decoded at once: the view lasts until the cutter changes.
        const QByteArray line = QByteArray::fromRawData(view->data(), view->size());
        if (std::optional<PartialTextDelta> delta = parseClaudePartialDelta(line))
            return Item{std::move(delta), {}};
        return Item{std::nullopt, parseClaudeLine(line, false, m_clock.now())};
    }
    return std::nullopt;
}

QList<AgentEvent> ClaudeStreamDecoder::finish() {
    const QByteArray rest = m_lines.takeRest();
    if (rest.isEmpty())
        return {};
    return parseClaudeLine(rest, false, m_clock.now());
}

} // namespace Orv
