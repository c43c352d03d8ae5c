// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/Transcript/TimelineText.h"

#include "Conversation/Transcript/TimelineLines.h"
#include "Conversation/Transcript/ToolUsePresenter.h"

#include <optional>

namespace Orv {

using namespace Qt::StringLiterals;

namespace {

// The number under `key`, none when the map does not hold one.
template <typename T>
std::optional<T> number(const QVariantMap& map, const QString& key) {
    const QVariant value = map.value(key);
    // A missing key gives an invalid QVariant. It, a null and a type with no conversion all become
    // nullopt, so the line shows a dash where a plain conversion would give 0.
    if (!value.isValid() || value.isNull() || !value.canConvert<T>())
        return std::nullopt;
    return value.value<T>();
}

} // namespace

TimelineText::TimelineText(QObject* parent)
    : QObject(parent) {}

QString TimelineText::sessionLine(const QVariantMap& event) const {
    // Only the number of tools is used. A map without "tools" gives an empty list, and so "0
    // tools".
    return TimelineLines::sessionLine(event.value(u"model"_s).toString(),
                                      event.value(u"tools"_s).toStringList().size());
}

QString TimelineText::completionLine(const QVariantMap& event) const {
    // The two figures are read independently, so one may be a dash while the other is shown.
    return TimelineLines::completionLine(number<qint64>(event, u"durationMs"_s),
                                         number<double>(event, u"costUSD"_s));
}

QString TimelineText::cutOutput(const QString& output, int lineLimit,
                                const QString& cutMarker) const {
    return ToolUsePresenter::cutOutput(output, lineLimit, cutMarker);
}

} // namespace Orv
