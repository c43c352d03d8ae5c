// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Orv {

class Clipboard;
class Clock;
class ContributionRegistry;

/// Installs what the agent mode's views need in the panel's QML engine: the
/// conversation rows' services over `clipboard` and `clock`
/// (`ConversationServices`), which must outlive the registry. Beside
/// `installAgentMode`, whose library stays QtCore only. Main thread, once.
void installAgentModeViews(ContributionRegistry& contributions, Clipboard& clipboard, Clock& clock);

} // namespace Orv
