// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Conversation/Transcript/SessionRowsModel.h"
#include "Conversation/Transcript/UsageTotals.h"

#include <QMetaObject>
#include <QtQml/qqmlregistration.h>

namespace Orv {

/// The rows of the agent timeline, newest first: every event of every run
/// except the tool results that a tool use of the session claims; a tool
/// use carries its first result (role "matchingToolResult"). Kept as
/// `SessionRowsModel` keeps rows, so an opened tool row stays open while a
/// reply streams. The thinking and streaming rows are properties, not rows.
/// Main thread only.
// The base is named in full: the QML type registrar of Qt 6.4 does not find
// it by its short name, and QML would not know the properties it declares.
class AgentTimelineModel : public Orv::SessionRowsModel {
    Q_OBJECT
    QML_ELEMENT

    /// The agent works on a prompt and nothing has come back yet.
    Q_PROPERTY(bool isThinking READ isThinking NOTIFY stateChanged)
    /// The last run's text streamed so far; "" when none.
    Q_PROPERTY(QString streamingText READ streamingText NOTIFY stateChanged)
    /// How many events the runs hold, tool results included.
    Q_PROPERTY(int eventCount READ eventCount NOTIFY stateChanged)
    /// No events, not thinking and nothing streamed: the empty state shows.
    Q_PROPERTY(bool isTimelineEmpty READ isTimelineEmpty NOTIFY stateChanged)
    /// The model the pill names: the one the newest session start reported
    /// since the model was last chosen (`TimelineLines::reportedModelName`),
    /// else the display name of the session's selected model.
    Q_PROPERTY(QString modelName READ modelName NOTIFY stateChanged)
    /// The sums over the completions, as the footer writes them: "1.0k",
    /// "340", "$0.0123".
    Q_PROPERTY(QString inputTokensText READ inputTokensText NOTIFY stateChanged)
    Q_PROPERTY(QString outputTokensText READ outputTokensText NOTIFY stateChanged)
    Q_PROPERTY(QString costText READ costText NOTIFY stateChanged)
    /// The cost sum is above 0: the footer shows.
    Q_PROPERTY(bool hasCost READ hasCost NOTIFY stateChanged)

public:
    /// An empty model without a session.
    explicit AgentTimelineModel(QObject* parent = nullptr);

    bool isThinking() const { return m_isThinking; }          ///< See the property.
    QString streamingText() const { return m_streamingText; } ///< See the property.
    int eventCount() const { return m_eventCount; }           ///< See the property.
    bool isTimelineEmpty() const;                             ///< See the property.
    QString modelName() const { return m_modelName; }         ///< See the property.
    const UsageTotals& usage() const { return m_usage; }      ///< The sums.
    QString inputTokensText() const;                          ///< See the property.
    QString outputTokensText() const;                         ///< See the property.
    QString costText() const;                                 ///< See the property.
    bool hasCost() const { return m_usage.costUSD > 0; }      ///< See the property.

Q_SIGNALS:
    /// One of the properties above may have changed.
    void stateChanged();

protected:
    std::optional<ChatTranscriptRow> rowOf(const AgentEvent& event,
                                           const TranscriptToolCalls& calls) const override;
    std::optional<ChatTranscriptRow> tailRowOf(const AgentSession& session) const override;
    void sessionStateChanged() override;

private:
    /// The model the newest session start after the last choice of a model
    /// reported; "" when none did.
    QString reportedModel(const AgentSession& shown) const;

    bool m_isThinking = false;
    QString m_streamingText;
    int m_eventCount = 0;
    QString m_modelName;
    UsageTotals m_usage;
    QMetaObject::Connection m_modelWatch;
    /// How many events the runs held when a model was last chosen.
    int m_eventsBeforeModelChoice = 0;
};

} // namespace Orv
