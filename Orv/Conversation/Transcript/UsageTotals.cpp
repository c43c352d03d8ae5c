// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/Transcript/UsageTotals.h"

#include "Agents/Sessions/AgentRun.h"
#include "Agents/Sessions/AgentSession.h"

#include <limits>

namespace Orv {

using namespace Qt::StringLiterals;

namespace {

// `sum` + `count`, held at the ends of qint64 instead of overflowing.
qint64 saturatingAdd(qint64 sum, qint64 count) {
    qint64 result = 0;
    if (!qAddOverflow(sum, count, &result))
        return result;
    // A sum can only overflow when both operands have the same sign, so the sign of `count` tells
    // which end was passed.
    return count > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
}

} // namespace

UsageTotals usageTotals(const AgentSession& session) {
    UsageTotals totals;
    for (const AgentRun* run : session.runs()) {
        for (const AgentEvent& event : run->events()) {
            // Null for other kinds of event, which carry no figures to add here.
            const auto* completion = event.as<AgentEvent::Completion>();
            if (!completion)
                continue;
            totals.inputTokens =
                saturatingAdd(totals.inputTokens, completion->inputTokens.value_or(0));
            totals.outputTokens =
                saturatingAdd(totals.outputTokens, completion->outputTokens.value_or(0));
            totals.costUSD += completion->costUSD.value_or(0.0);
        }
    }
    return totals;
}

QString compactCount(qint64 count) {
    if (count <= 999)
        return QString::number(count);
    // 1000 gives "1.0k" and 12345 gives "12.3k"; there is no larger unit, so a million reads
    // "1000.0k".
    return QString::number(double(count) / 1000.0, 'f', 1) + u'k';
}

QString costText(double costUSD) {
    // QString::number ignores the user's locale, which keeps the decimal point fixed; 0.5 gives
    // "$0.5000".
    return u"$"_s + QString::number(costUSD, 'f', 4);
}

} // namespace Orv
