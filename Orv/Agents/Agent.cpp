// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Agent.h"

#include "Agents/Setup/AgentModelCatalog.h"

namespace Orv {

using namespace Qt::StringLiterals;

namespace {

// Defines the built-in agents, the text form of each runtime, the model lookups in a runtime's
// catalogue list and the hashes. Parsing and hashing a runtime both go through rawValue, so
// changing a text there changes all three together. The agent's hash covers the same fields that
// equality compares, so equal agents hash alike.
template <typename T>
size_t hashOptional(size_t seed, const std::optional<T>& value) {
    seed = qHashMulti(seed, quint8(value ? 1 : 0));
    return value ? qHashMulti(seed, *value) : seed;
}

// A built-in agent: everything but its name, asset and runtime follows from
// its mode keyword.
Agent builtIn(const QString& keyword, const QString& displayName, const QString& asset,
              Agent::Runtime runtime) {
    // The keyword "codex" gives the id "orv.agent.codex" and the agent name "orv-codex".
    return Agent{
        .id = u"orv.agent."_s + keyword,
        .claudeAgentName = u"orv-"_s + keyword,
        .displayName = displayName,
        .icon = ResultIcon::asset(asset),
        .runtime = runtime,
        .modeKeyword = keyword,
        .description = u"Generic "_s + displayName + u" CLI helper invoked from the Orv launcher"_s,
        .definitionURL = std::nullopt,
    };
}

} // namespace

std::optional<Agent::Runtime> Agent::runtimeFromRawValue(QStringView raw) {
    // A runtime left out of this list is never recognised, even if rawValue has a text for it.
    for (const Runtime runtime : {Runtime::Claude, Runtime::Codex, Runtime::Grok}) {
        if (raw == rawValue(runtime))
            return runtime;
    }
    return std::nullopt;
}

QString Agent::rawValue(Runtime runtime) {
    switch (runtime) {
    case Runtime::Claude:
        return u"claude"_s;
    case Runtime::Codex:
        return u"codex"_s;
    // Leaves the switch for the return below it, which gives every path a value.
    case Runtime::Grok:
        break;
    }
    return u"grok"_s;
}

QString Agent::defaultModelID() const {
    // Qualified because the member of the same name hides the free function here.
    return Orv::defaultModelID(agentModelCatalog(runtime));
}

QString Agent::modelDisplayName(const QString& modelID) const {
    for (const AgentModelOption& option : agentModelCatalog(runtime)) {
        if (option.modelID == modelID)
            return option.displayName;
    }
    return modelID;
}

const Agent& Agent::codex() {
    // Built at the first call and kept until the program ends, so callers may hold the reference.
    static const Agent agent = builtIn(u"codex"_s, u"Codex"_s, u"AgentOpenAI"_s, Runtime::Codex);
    return agent;
}

const Agent& Agent::grok() {
    static const Agent agent = builtIn(u"grok"_s, u"Grok"_s, u"AgentGrok"_s, Runtime::Grok);
    return agent;
}

size_t qHash(Agent::Runtime runtime, size_t seed) {
    return qHash(Agent::rawValue(runtime), seed);
}

size_t qHash(const Agent& agent, size_t seed) {
    seed = qHashMulti(seed, agent.id, agent.claudeAgentName, agent.displayName, agent.icon,
                      agent.runtime, agent.modeKeyword);
    seed = hashOptional(seed, agent.description);
    return hashOptional(seed, agent.definitionURL);
}

} // namespace Orv
