// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/AgentEvent.h"
#include "Conversation/Transcript/AgentEventMap.h"
#include "QmlViewFixture.h"
#include "ViewKit/LauncherPalette.h"

#include <QColor>
#include <QDateTime>
#include <QQuickItem>

#include <utility>

namespace Orv::Testing {

/// The time the test events carry.
inline QDateTime eventTime() {
    return QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC);
}

/// A new event of `kind` as the rows read it.
inline QVariant eventMap(AgentEvent::Kind kind) {
    return agentEventMap(AgentEvent::make(std::move(kind)));
}

/// A result of the tool call "t1".
inline QVariant resultMap(const QString& output, bool isError = false) {
    return eventMap(AgentEvent::ToolResult{QStringLiteral("t1"), output, isError, eventTime()});
}

/// The palette colour `item` is drawn in, by name ("primary", "secondary",
/// "tertiary", "accent", "red"), else its hex value.
inline QString paletteColourName(QmlViewFixture& view, const QQuickItem* item) {
    const LauncherPalette* palette = LauncherPalette::of(view.engine());
    const QColor colour = item->property("color").value<QColor>();
    const std::pair<QString, QColor> named[] = {
        {QStringLiteral("primary"), palette->primaryText()},
        {QStringLiteral("secondary"), palette->secondaryText()},
        {QStringLiteral("tertiary"), palette->tertiaryText()},
        {QStringLiteral("accent"), palette->accent()},
        {QStringLiteral("red"), palette->tintColor(QStringLiteral("red"))}};
    for (const auto& [name, known] : named) {
        if (colour.rgba() == known.rgba())
            return name;
    }
    return colour.name(QColor::HexArgb);
}

} // namespace Orv::Testing
