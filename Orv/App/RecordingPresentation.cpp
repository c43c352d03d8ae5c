// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/RecordingPresentation.h"

#include "AgentMode/AgentModeInstall.h"
#include "AgentMode/AgentProvider.h"
#include "AgentMode/Views/AgentModeFeature.h"
#include "App/AppDelegate.h"
#include "App/AppLogging.h"
#include "Shell/LaunchOptions.h"
#include "Shell/Panel/PanelController.h"

namespace Orv {

// Chooses one view from the launch arguments, asks the panel to show it and only then writes the
// ready line. Every path with a panel reaches that line.
void presentRecordingTarget(
    PanelController* panel, const AgentModeFeature* agentMode, quint32 eventTime,
    const QStringList& arguments,
    const std::function<void(const QByteArray& bytes)>& writeStandardOutput) {
    if (!panel) {
        // A harness that read the ready line would record an empty screen.
        qCWarning(lcApp).noquote() << QStringLiteral("orv: recording target unavailable");
        return;
    }
    // Null when the feature is not installed: both mode branches then fail and the fresh launcher
    // is shown, whatever the arguments ask for. With both arguments given, the Claude mode wins
    // because it is tested first.
    const AgentProvider* agents = agentMode ? agentMode->provider().get() : nullptr;
    if (agents && LaunchOptions::contains(LaunchOptions::openClaude, arguments))
        panel->showPanel(claudeLauncherMode(*agents), eventTime);
    else if (agents && LaunchOptions::contains(LaunchOptions::openAgents, arguments))
        panel->showPanel(agents->agentsListMode(), eventTime);
    else
        panel->showPanel(eventTime);
    writeStandardOutput(QByteArray(AppDelegate::recordingReadyLine.data()) + '\n');
}

} // namespace Orv
