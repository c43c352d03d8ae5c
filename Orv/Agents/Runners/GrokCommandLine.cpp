// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Runners/GrokCommandLine.h"

namespace Orv {

using namespace Qt::StringLiterals;

// Builds the argument list in a fixed order; the prompt is one element right after "-p", so spaces
// and quotes in it need no escaping.
QStringList grokArguments(const QString& prompt, const WorkspaceCWD& cwd, const QString& modelID) {
    return {
        u"--no-auto-update"_s,
        u"-p"_s,
        prompt,
        u"--cwd"_s,
        cwd.url.toLocalFile(),
        u"--model"_s,
        modelID,
        u"--output-format"_s,
        u"streaming-json"_s,
        u"--no-alt-screen"_s,
    };
}

} // namespace Orv
