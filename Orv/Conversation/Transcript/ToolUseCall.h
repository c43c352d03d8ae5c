// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace Orv {

/// `ToolUsePresenter` for QML: what a tool-use row shows of one call, read
/// afresh whenever the name, the input or the result changes. QML element
/// `ToolUseCall` of Orv.Conversation. Main thread.
class ToolUseCall : public QObject {
    Q_OBJECT
    QML_ELEMENT

    /// The tool's name as the agent reported it.
    Q_PROPERTY(QString toolName READ toolName WRITE setToolName NOTIFY inputChanged)
    /// The call's input as JSON text.
    Q_PROPERTY(QString inputJSON READ inputJSON WRITE setInputJSON NOTIFY inputChanged)
    /// The answering event as `agentEventMap` gives it; undefined or null
    /// while the call runs. Only a "toolResult" gives an output and an
    /// error; any other event still ends the call.
    Q_PROPERTY(QVariant result READ result WRITE setResult NOTIFY inputChanged)

    /// True while no result has arrived.
    Q_PROPERTY(bool running READ isRunning NOTIFY changed)
    /// The tool's symbol name.
    Q_PROPERTY(QString icon READ icon NOTIFY changed)
    /// The running summary (ending in "…") or the past one.
    Q_PROPERTY(QString summary READ summary NOTIFY changed)
    /// Whether the tool shows an input member in its detail.
    Q_PROPERTY(bool hasInputDetail READ hasInputDetail NOTIFY changed)
    /// That member, unchanged; "" without one.
    Q_PROPERTY(QString inputDetail READ inputDetail NOTIFY changed)
    /// Whether the row can open.
    Q_PROPERTY(bool hasDetail READ hasDetail NOTIFY changed)
    /// Whether the detail is a todo list ("TodoWrite" with a "todos" array
    /// of objects, an empty one included).
    Q_PROPERTY(bool showsTodos READ showsTodos NOTIFY changed)
    /// The todo list: maps of "marker" ("☑", "◉", "☐"), "text" (the text
    /// drawn) and "status" ("completed", "inProgress" or "pending").
    Q_PROPERTY(QVariantList todos READ todos NOTIFY changed)
    /// Whether the result is a tool result marked as an error.
    Q_PROPERTY(bool isError READ isError NOTIFY changed)
    /// The result's output as the row shows it: at most 20 lines and 4,000
    /// characters, "…" where cut; "" without one.
    Q_PROPERTY(QString output READ output NOTIFY changed)

public:
    /// A call of no tool, running.
    explicit ToolUseCall(QObject* parent = nullptr);

    QString toolName() const { return m_toolName; }   ///< See the property.
    void setToolName(const QString& toolName);        ///< See the property.
    QString inputJSON() const { return m_inputJSON; } ///< See the property.
    void setInputJSON(const QString& inputJSON);      ///< See the property.
    QVariant result() const { return m_result; }      ///< See the property.
    void setResult(const QVariant& result);           ///< See the property.

    bool isRunning() const { return m_running; }             ///< See the property.
    QString icon() const { return m_icon; }                  ///< See the property.
    QString summary() const { return m_summary; }            ///< See the property.
    bool hasInputDetail() const { return m_hasInputDetail; } ///< See the property.
    QString inputDetail() const { return m_inputDetail; }    ///< See the property.
    bool hasDetail() const { return m_hasDetail; }           ///< See the property.
    bool showsTodos() const { return m_showsTodos; }         ///< See the property.
    QVariantList todos() const { return m_todos; }           ///< See the property.
    bool isError() const { return m_isError; }               ///< See the property.
    QString output() const { return m_output; }              ///< See the property.

Q_SIGNALS:
    /// The name, the input or the result changed.
    void inputChanged();
    /// What the row shows was read again.
    void changed();

private:
    void update();

    QString m_toolName;
    QString m_inputJSON;
    QVariant m_result;

    bool m_running = true;
    QString m_icon;
    QString m_summary;
    bool m_hasInputDetail = false;
    QString m_inputDetail;
    bool m_hasDetail = false;
    bool m_showsTodos = false;
    QVariantList m_todos;
    bool m_isError = false;
    QString m_output;
};

} // namespace Orv
