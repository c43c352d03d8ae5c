// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

namespace Orv {

class AgentSession;

/// The token counts and cost of a conversation's completions. The counts
/// come from the agent tool's output, so they saturate at the largest
/// `qint64` instead of overflowing.
struct UsageTotals {
    qint64 inputTokens = 0;
    qint64 outputTokens = 0;
    double costUSD = 0.0;

    friend bool operator==(const UsageTotals&, const UsageTotals&) = default;
};

/// The sums over every completion of every run of `session`; an absent
/// figure adds 0. Main thread (it reads the session).
UsageTotals usageTotals(const AgentSession& session);

/// `count` as the usage footer writes it: up to 999 as it is, from 1000 in
/// thousands with one decimal and "k" ("12.3k"), always with a point.
QString compactCount(qint64 count);

/// `costUSD` as "$" and four decimals ("$0.0123"), always with a point.
QString costText(double costUSD);

} // namespace Orv
