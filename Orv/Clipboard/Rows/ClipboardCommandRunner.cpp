// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clipboard/Rows/ClipboardCommandRunner.h"

#include "Clipboard/Rows/ClipboardViewServices.h"

namespace Orv {

// Hands a command from a QML row to the services of the engine that made the runner, which start
// it as a task.
ClipboardCommandRunner::ClipboardCommandRunner(QObject* parent)
    : QObject(parent) {}

bool ClipboardCommandRunner::run(const QString& commandID) {
    ClipboardViewServices* services = ClipboardViewServices::of(this);
    if (!services)
        return false;
    services->runCommand(CommandID(commandID));
    return true;
}

} // namespace Orv
