// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChatViewer/Header/ChatTitle.h"

#include "Agents/Sessions/AgentSession.h"
#include "Core/Matching/GraphemeBoundaries.h"

namespace Orv {

using namespace Qt::StringLiterals;

// Finds a chat's title in its session and shortens it by user-perceived characters, so that a cut
// never splits one.
QString truncatedTitle(qsizetype limit, const QString& text) {
    const GraphemeBoundaries characters(text);
    if (characters.count() <= limit)
        return text;
    // The last character among the first `limit` that is a lone space.
    qsizetype space = limit - 1;
    // The length test passes over a space that carries a combining mark. Without any lone space
    // the search ends at -1.
    while (space >= 0 && !(text.at(characters.start(space)) == u' ' &&
                           characters.start(space + 1) - characters.start(space) == 1))
        --space;
    // With a limit of 64, a last space at index 40 keeps the 40 characters before it; one at index
    // 32 or lower, or none, cuts at 64.
    const qsizetype kept = space > limit / 2 ? space : limit;
    return text.left(characters.start(kept)) + u'…';
}

QString chatTitle(const AgentSession* session) {
    if (!session)
        return u"New Chat"_s;
    for (const AgentRun* run : session->runs()) {
        for (const AgentEvent& event : run->events()) {
            const auto* message = event.as<AgentEvent::UserMessage>();
            if (message && !message->text.trimmed().isEmpty())
                return truncatedTitle(64, message->text);
        }
    }
    return u"New Chat with "_s + session->agent().displayName;
}

} // namespace Orv
