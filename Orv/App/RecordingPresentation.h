// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QStringList>
#include <QtGlobal>

#include <functional>

namespace Orv {

class AgentModeFeature;
class PanelController;

/// The recording mode's view: shows on `panel`, for the user's action at
/// `eventTime`, what `arguments` ask for ("--uitest-open-claude" the Claude
/// hot key's mode, else "--uitest-open-agents" the Agents mode, both of
/// `agentMode` when installed, else the fresh launcher), then writes the
/// ready line through `writeStandardOutput`. Without a panel it logs
/// "orv: recording target unavailable" and writes no ready line, so a
/// harness never records a screen without it. Main thread.
void presentRecordingTarget(
    PanelController* panel, const AgentModeFeature* agentMode, quint32 eventTime,
    const QStringList& arguments,
    const std::function<void(const QByteArray& bytes)>& writeStandardOutput);

} // namespace Orv
