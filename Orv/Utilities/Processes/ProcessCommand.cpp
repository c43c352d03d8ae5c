// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Processes/ProcessCommand.h"

namespace Orv {

std::optional<ProcessCommand> parseProcessCommand(QStringView text) {
    const QString lower = text.toString().toLower();
    for (const QString& verb : {QStringLiteral("kill"), QStringLiteral("quit")}) {
        if (lower == verb)
            return ProcessCommand{verb, {}};
        // The blank after the verb belongs to it: the filter starts after it.
        if (lower.startsWith(verb + u' '))
            return ProcessCommand{verb, text.mid(verb.size() + 1).trimmed().toString()};
    }
    return std::nullopt;
}

} // namespace Orv
