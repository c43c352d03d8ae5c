// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Runners/RunnerError.h"

#include <utility>

namespace Orv {

using namespace Qt::StringLiterals;

// Makes the three kinds of start failure and turns one into the sentence a user reads: the
// factories only store the kind, the wording and any cause, and `localizedDescription` joins them
// on each call.
RunnerError RunnerError::launchFailed(Texts texts, QString underlying) {
    return {Kind::launchFailed, std::move(texts), std::move(underlying)};
}

RunnerError RunnerError::cliNotFound(Texts texts) {
    return {Kind::cliNotFound, std::move(texts), {}};
}

RunnerError RunnerError::alreadyRunning(Texts texts) {
    return {Kind::alreadyRunning, std::move(texts), {}};
}

QString RunnerError::localizedDescription() const {
    switch (kind) {
    case Kind::launchFailed:
        return u"failed to launch "_s + texts.toolName + u": "_s + underlying;
    case Kind::cliNotFound:
        // Where Orv looked, and how to point it at a tool installed elsewhere.
        if (texts.pathVariable.isEmpty())
            return texts.toolName + u" CLI not found"_s;
        return texts.toolName + u" CLI not found on PATH or in the usual install folders; set "_s +
               texts.pathVariable + u" to its full path"_s;
    case Kind::alreadyRunning:
        return texts.alreadyRunning;
    }
    // Reached only if `kind` holds a value outside the enumeration, since each named case returns;
    // the result is then an empty string.
    return {};
}

} // namespace Orv
