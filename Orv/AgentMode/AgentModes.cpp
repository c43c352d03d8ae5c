// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/AgentModes.h"

namespace Orv {

using namespace Qt::StringLiterals;

// Builds the launcher modes of the agent feature as plain values. An agent's mode takes the
// agent's own id, which lets the provider find the agent again from the mode, and carries the key
// table and a multi-line prompt. The two list modes come from one helper and differ only in id,
// name, symbol and placeholder.
QList<LauncherKeyBinding> agentModeKeyBindings() {
    // Despite the variable's name this is the Ctrl modifier, as Qt calls it.
    const Qt::KeyboardModifiers command = Qt::ControlModifier;
    const Qt::KeyboardModifiers commandShift = Qt::ControlModifier | Qt::ShiftModifier;
    return {
        {Qt::Key_K, command, "orv.agent.toggleHistory", std::nullopt},
        {Qt::Key_T, command, "orv.agent.newSession", std::nullopt},
        {Qt::Key_N, command, "orv.agent.newSession", std::nullopt},
        {Qt::Key_Tab, command, "orv.agent.nextTab", std::nullopt},
        {Qt::Key_Tab, commandShift, "orv.agent.previousTab", std::nullopt},
        {Qt::Key_W, command, "orv.agent.closeActiveTab", std::nullopt},
        {Qt::Key_C, commandShift, "orv.agent.copyTranscript", u"Transcript copied"_s},
        {Qt::Key_E, commandShift, "orv.agent.openChatViewer", std::nullopt},
    };
}

LauncherMode agentLauncherMode(const Agent& agent) {
    LauncherMode mode;
    mode.id = agent.id;
    mode.displayName = agent.displayName;
    mode.icon = agent.icon;
    mode.placeholder = u"Ask "_s + agent.displayName + u'…';
    mode.ownerProviderID = agentProviderID.toString();
    mode.keyBindings = agentModeKeyBindings();
    mode.multilineInput = true;
    return mode;
}

namespace {

// Key bindings and multi-line input keep their defaults here: the field filters a list in these
// modes and is not a prompt.
LauncherMode listMode(QString id, QString displayName, QString symbol, QString placeholder) {
    LauncherMode mode;
    mode.id = std::move(id);
    mode.displayName = std::move(displayName);
    mode.icon = ResultIcon::systemSymbol(std::move(symbol));
    mode.placeholder = std::move(placeholder);
    // The owner id matches what AgentProvider::id() answers, so both must change together.
    mode.ownerProviderID = agentProviderID.toString();
    return mode;
}

} // namespace

LauncherMode agentsListLauncherMode() {
    return listMode(u"orv.agents.list"_s, u"Agents"_s, u"square.stack.3d.up.fill"_s,
                    u"Filter agents…"_s);
}

LauncherMode agentsHistoryLauncherMode() {
    return listMode(u"orv.agents.history"_s, u"History"_s, u"clock.arrow.circlepath"_s,
                    u"Search conversations…"_s);
}

} // namespace Orv
