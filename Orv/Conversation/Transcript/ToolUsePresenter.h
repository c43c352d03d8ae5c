// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Agents/AgentEvent.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace Orv {

/// One task of a todo list an agent wrote with its "TodoWrite" tool.
struct ToolUseTodo {
    /// Where the task stands; any unknown status reads as `Pending`.
    enum class Status { Pending, InProgress, Completed };

    /// The task ("content"; "" when missing or not a string).
    QString content;
    /// The task while in progress ("activeForm"; the content when missing).
    QString activeForm;
    Status status = Status::Pending;

    /// The text drawn: the active form while in progress, else the content.
    QString shownText() const { return status == Status::InProgress ? activeForm : content; }
    /// "☑" for completed, "◉" in progress, "☐" otherwise.
    QString marker() const;

    friend bool operator==(const ToolUseTodo&, const ToolUseTodo&) = default;
};

/// What a tool-use row shows of one tool call: computed from the tool's name,
/// its input as JSON text and the answering result, if one has arrived.
/// Nothing in the input can make it fail: input that is not a JSON object,
/// or members of other types, take the fallbacks ("file", "command", "url",
/// "subagent", an empty pattern, no detail). Plain value; any thread.
class ToolUsePresenter {
public:
    /// `result` is the event answering the call; only a `ToolResult` gives an
    /// output and an error, any other event still ends the call.
    ToolUsePresenter(QString toolName, const QString& inputJSON,
                     std::optional<AgentEvent> result = std::nullopt);

    /// How many lines of an output the row shows.
    static constexpr int outputLineLimit = 20;
    /// How many characters of an output reach the layout at most.
    static constexpr qsizetype outputCharacterLimit = 4000;
    /// How many characters of a Bash command the summary keeps.
    static constexpr qsizetype commandCharacterLimit = 60;

    /// The tool's name as the agent reported it.
    const QString& toolName() const { return m_toolName; }
    /// True while no result has arrived.
    bool isRunning() const { return !m_hasResult; }
    /// The symbol of the tool.
    QString icon() const;
    /// The summary while running: the running text, ending in "…".
    QString runningSummary() const;
    /// The summary once the result is there.
    QString pastSummary() const;
    /// `runningSummary()` or `pastSummary()`, as the call stands.
    QString summary() const { return isRunning() ? runningSummary() : pastSummary(); }
    /// The one input member shown in the detail, unchanged; none for tools
    /// that show none, or when it is missing or not a string.
    std::optional<QString> inputDetail() const;
    /// Whether the row can open.
    bool hasDetail() const;
    /// For "TodoWrite": the "todos" array when all its elements are objects
    /// (an empty one included); none otherwise.
    std::optional<QList<ToolUseTodo>> todos() const;
    /// Whether the result is a tool result marked as an error.
    bool isError() const { return m_isError; }
    /// The result's output; "" without one.
    const QString& output() const { return m_output; }
    /// `output()` as the row shows it: its first 20 lines, at most 4,000
    /// characters, with "…" where it was cut.
    QString shownOutput() const { return cutOutput(m_output); }

    /// `output` cut to `lineLimit` lines and `outputCharacterLimit` UTF-16
    /// units (never inside a surrogate pair), `cutMarker` added where cut. A
    /// line feed ending the last line kept is dropped. Only the part kept is
    /// read, so a 10 MB output costs no more than a short one.
    static QString cutOutput(const QString& output, int lineLimit = outputLineLimit,
                             QStringView cutMarker = u"\u2026");
    /// The last component of `path`: trailing "/" dropped, "/" itself kept.
    static QString lastPathComponent(const QString& path);

private:
    /// The running text (without its "…") and the past text.
    struct Summaries {
        QString running;
        QString past;
    };
    Summaries summaries() const;
    std::optional<QString> member(const QString& name) const;
    QString filePart(const QString& name) const;
    QString commandPart() const;
    QString hostPart() const;

    QString m_toolName;
    QJsonObject m_input;
    bool m_hasResult = false;
    bool m_isError = false;
    QString m_output;
};

} // namespace Orv
