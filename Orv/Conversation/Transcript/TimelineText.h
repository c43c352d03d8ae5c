// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace Orv {

/// The texts the timeline rows build from an event map (`agentEventMap`):
/// the session and completion lines of `TimelineLines` and the cut of a
/// tool's output. QML singleton `TimelineText` of Orv.Conversation. Main
/// thread.
class TimelineText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    /// A singleton for one engine.
    explicit TimelineText(QObject* parent = nullptr);

    /// The session line of a "sessionInit" map: "[Opus · 1 tool]".
    Q_INVOKABLE QString sessionLine(const QVariantMap& event) const;
    /// The completion line of a "completion" map: "4.2s · $0.0123", "—"
    /// for a figure the map does not hold.
    Q_INVOKABLE QString completionLine(const QVariantMap& event) const;
    /// `output` cut to its first `lineLimit` lines (and 4,000 characters),
    /// `cutMarker` added where it was cut; only the part kept is read.
    Q_INVOKABLE QString cutOutput(const QString& output, int lineLimit,
                                  const QString& cutMarker) const;
};

} // namespace Orv
