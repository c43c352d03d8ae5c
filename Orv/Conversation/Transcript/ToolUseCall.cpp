// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/Transcript/ToolUseCall.h"

#include "Conversation/Transcript/ToolUsePresenter.h"

#include <QJSValue>

namespace Orv {

using namespace Qt::StringLiterals;

namespace {

// The event a result map stands for: a tool result with its output and
// error flag, or, for any other event, one that ends the call without them.
std::optional<AgentEvent> resultEvent(const QVariant& value) {
    QVariant result = value;
    // A value assigned from QML can arrive wrapped in a QJSValue. It is unwrapped before the
    // checks below, which look at the variant's own type.
    if (result.metaType() == QMetaType::fromType<QJSValue>())
        result = result.value<QJSValue>().toVariant();
    // A value that is not a map counts as no result, which leaves the call running.
    if (!result.isValid() || result.isNull() ||
        result.metaType() != QMetaType::fromType<QVariantMap>())
        return std::nullopt;
    const QVariantMap map = result.toMap();
    if (map.value(u"kind"_s).toString() == u"toolResult")
        return AgentEvent::make(AgentEvent::ToolResult{map.value(u"toolUseID"_s).toString(),
                                                       map.value(u"output"_s).toString(),
                                                       map.value(u"isError"_s).toBool(),
                                                       {}});
    // The presenter needs some event to regard the call as over; an empty completion does that
    // without bringing an output or an error.
    return AgentEvent::make(AgentEvent::Completion{});
}

QString statusName(ToolUseTodo::Status status) {
    switch (status) {
    case ToolUseTodo::Status::Completed:
        return u"completed"_s;
    case ToolUseTodo::Status::InProgress:
        return u"inProgress"_s;
    case ToolUseTodo::Status::Pending:
        // Pending shares the return after the switch, which also serves a value outside the
        // enumerators.
        break;
    }
    return u"pending"_s;
}

} // namespace

ToolUseCall::ToolUseCall(QObject* parent)
    : QObject(parent) {
    // Fills the icon, summary and other shown values for a call with no name or input, so they can
    // be read before a property is set.
    update();
}

void ToolUseCall::setToolName(const QString& toolName) {
    if (m_toolName == toolName)
        return;
    m_toolName = toolName;
    // The shown values are refreshed first, so changed is emitted before inputChanged and handlers
    // of either read current values.
    update();
    Q_EMIT inputChanged();
}

void ToolUseCall::setInputJSON(const QString& inputJSON) {
    if (m_inputJSON == inputJSON)
        return;
    m_inputJSON = inputJSON;
    update();
    Q_EMIT inputChanged();
}

void ToolUseCall::setResult(const QVariant& result) {
    // A new result map is always taken: maps of two events can compare equal.
    m_result = result;
    update();
    Q_EMIT inputChanged();
}

// Everything shown is derived anew from the three inputs, and changed is emitted once, after the
// last field, so a binding never reads a mix of two calls.
void ToolUseCall::update() {
    const ToolUsePresenter call(m_toolName, m_inputJSON, resultEvent(m_result));
    m_running = call.isRunning();
    m_icon = call.icon();
    m_summary = call.summary();
    const std::optional<QString> detail = call.inputDetail();
    // Kept apart from the text so that an input member that is present but empty differs from
    // none.
    m_hasInputDetail = detail.has_value();
    m_inputDetail = detail.value_or(QString());
    m_hasDetail = call.hasDetail();
    m_todos.clear();
    const std::optional<QList<ToolUseTodo>> todos = call.todos();
    m_showsTodos = todos.has_value();
    for (const ToolUseTodo& todo : todos.value_or(QList<ToolUseTodo>())) {
        m_todos.append(QVariantMap{{u"marker"_s, todo.marker()},
                                   {u"text"_s, todo.shownText()},
                                   {u"status"_s, statusName(todo.status)}});
    }
    m_isError = call.isError();
    m_output = call.shownOutput();
    Q_EMIT changed();
}

} // namespace Orv
