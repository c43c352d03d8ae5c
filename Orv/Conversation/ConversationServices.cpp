// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/ConversationServices.h"

#include <QQmlEngine>

namespace Orv {

// Keeps a clipboard and a clock with a QML engine as a child object of that engine, and finds them
// there again.
ConversationServices::ConversationServices(Clipboard& clipboard, Clock& clock, QObject* parent)
    : QObject(parent)
    , m_clipboard(clipboard)
    , m_clock(clock) {}

void ConversationServices::install(QQmlEngine& engine, Clipboard& clipboard, Clock& clock) {
    // Deleting null does nothing; an earlier instance goes first, so `of` finds the new one.
    delete of(&engine);
    new ConversationServices(clipboard, clock, &engine);
}

ConversationServices* ConversationServices::of(const QQmlEngine* engine) {
    return engine ? engine->findChild<ConversationServices*>(QString(), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

} // namespace Orv
