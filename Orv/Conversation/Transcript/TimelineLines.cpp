// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/Transcript/TimelineLines.h"

namespace Orv::TimelineLines {

using namespace Qt::StringLiterals;

namespace {

// Builds the short texts for session and completion events. Both the session line and the fallback
// for an unknown model go through the same word capitalisation, and a missing figure is written as
// this dash.
const QString absent = u"—"_s;

} // namespace

QString capitalizedWords(const QString& text) {
    QString result;
    result.reserve(text.size());
    qsizetype at = 0;
    while (at < text.size()) {
        // White space is copied one character at a time, so runs of it keep their length.
        if (text.at(at).isSpace()) {
            result += text.at(at++);
            continue;
        }
        qsizetype end = at;
        while (end < text.size() && !text.at(end).isSpace())
            ++end;
        // The first letter is a whole code point, a surrogate pair included.
        const qsizetype first = text.at(at).isHighSurrogate() && at + 1 < end ? 2 : 1;
        const QStringView word = QStringView(text).sliced(at, end - at);
        result += word.first(first).toString().toUpper() + word.sliced(first).toString().toLower();
        at = end;
    }
    return result;
}

QString sessionLine(const QString& model, qsizetype toolCount) {
    return u"["_s + capitalizedWords(model) + u" · "_s + QString::number(toolCount) +
           (toolCount == 1 ? u" tool]"_s : u" tools]"_s);
}

QString reportedModelName(const QString& model, const QList<AgentModelOption>& catalog) {
    // The whole catalogue is tried for an exact id first, so an exact entry wins over an earlier
    // one that merely matches a word.
    for (const AgentModelOption& option : catalog) {
        if (option.modelID == model)
            return option.displayName;
    }
    // Only the reported id is lowered, and the comparison is case-sensitive, so an entry matches
    // here when its id equals a whole lower-case word.
    const QStringList words = model.toLower().split(u'-', Qt::SkipEmptyParts);
    for (const AgentModelOption& option : catalog) {
        if (words.contains(option.modelID))
            return option.displayName;
    }
    return capitalizedWords(model);
}

QString completionLine(std::optional<qint64> durationMs, std::optional<double> costUSD) {
    // 4234 ms becomes 4.234 and is written "4.2s"; a duration of 0 gives "0.0s", not the dash.
    const QString duration =
        durationMs ? QString::number(double(*durationMs) / 1000.0, 'f', 1) + u's' : absent;
    const QString cost = costUSD ? u"$"_s + QString::number(*costUSD, 'f', 4) : absent;
    return duration + u" · "_s + cost;
}

} // namespace Orv::TimelineLines
