// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Setup/AgentModelCatalog.h"

namespace Orv {

using namespace Qt::StringLiterals;

// Keeps one fixed model list per runtime and picks a starting model from such a list. The lists
// are function-local statics, so the returned references stay valid after the call. In each list
// the basic model comes first, so for Claude the default is "haiku".
const QList<AgentModelOption>& agentModelCatalog(Agent::Runtime runtime) {
    static const QList<AgentModelOption> claude = {
        {u"haiku"_s, u"Haiku"_s, true},
        {u"sonnet"_s, u"Sonnet"_s, false},
        {u"opus"_s, u"Opus"_s, false},
    };
    static const QList<AgentModelOption> codex = {
        {u"gpt-5.4-mini"_s, u"GPT-5.4 Mini"_s, true},
        {u"gpt-5.4"_s, u"GPT-5.4"_s, false},
        {u"gpt-5.5"_s, u"GPT-5.5"_s, false},
        {u"gpt-5.3-codex-spark"_s, u"Codex Spark"_s, false},
    };
    static const QList<AgentModelOption> grok = {
        {u"grok-build"_s, u"Grok Build"_s, true},
        {u"grok-composer-2.5-fast"_s, u"Grok Composer 2.5 Fast"_s, false},
    };
    switch (runtime) {
    case Agent::Runtime::Claude:
        return claude;
    case Agent::Runtime::Codex:
        return codex;
    // Leaves the switch for the final return, so every path returns a list.
    case Agent::Runtime::Grok:
        break;
    }
    return grok;
}

QString defaultModelID(const QList<AgentModelOption>& options) {
    for (const AgentModelOption& option : options) {
        if (option.isBasic)
            return option.modelID;
    }
    // Reached only when no option is basic; `first()` needs a non-empty list.
    return options.isEmpty() ? QString() : options.first().modelID;
}

} // namespace Orv
