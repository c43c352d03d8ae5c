// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/Tabs/ConversationTab.h"

#include "Core/Formatting/LineBreaks.h"
#include "Core/Observable/AssignIfChanged.h"

namespace Orv {

namespace {

// The first line of `text` that is not empty; a CR LF pair leaves an empty
// piece between its two breaks, which is passed over.
QStringView firstLine(QStringView text) {
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        // On "\r\nHi\nyou" the scan stops at once at positions 0 and 1, which are breaks and give
        // empty pieces, then runs from 2 to 4 and yields "Hi". The bound is tested before the
        // character is read, so a last line without a break ends at the size of the text.
        while (end < text.size() && !isLineBreak(text.at(end)))
            ++end;
        if (end > start)
            return text.sliced(start, end - start);
        start = end + 1;
    }
    return {};
}

} // namespace

// The raw pointer from release() has no owner until setParent() in the body makes the session a
// child of the tab. The title is computed before the connection is made, so a session that already
// has runs gets its label without a signal.
ConversationTab::ConversationTab(std::unique_ptr<AgentSession> session, QObject* parent)
    : QObject(parent)
    , m_id(QUuid::createUuid())
    , m_session(session.release()) {
    m_session->setParent(this);
    m_title = titleFor(m_session->runs());
    connect(m_session, &AgentSession::runAppended, this, &ConversationTab::followRuns);
}

void ConversationTab::setInputDraft(const QString& draft) {
    // Sampled before the write, because isBlank() reads the draft that the next line replaces.
    const bool wasBlank = isBlank();
    assignIfChanged(this, m_inputDraft, draft, &ConversationTab::inputDraftChanged);
    if (wasBlank != isBlank())
        Q_EMIT isBlankChanged();
}

void ConversationTab::setCaretLocation(int location) {
    assignIfChanged(this, m_caretLocation, location, &ConversationTab::caretLocationChanged);
}

void ConversationTab::setScrollOffset(double offset) {
    assignIfChanged(this, m_scrollOffset, offset, &ConversationTab::scrollOffsetChanged);
}

bool ConversationTab::isBlank() const {
    return m_session->runs().isEmpty() && m_inputDraft.trimmed().isEmpty();
}

QString ConversationTab::titleFor(const QList<AgentRun*>& runs) {
    for (const AgentRun* run : runs) {
        if (run->userPrompt().trimmed().isEmpty())
            continue;
        // Only the first run with a non-blank prompt counts. For "  \nHi" the first non-empty line
        // is two spaces, which trim to nothing, so the label is "New chat" and neither "Hi" nor a
        // later run is tried.
        const QString line = firstLine(run->userPrompt()).trimmed().toString();
        return line.isEmpty() ? newChatTitle.toString() : line;
    }
    return newChatTitle.toString();
}

void ConversationTab::followRuns() {
    assignIfChanged(this, m_title, titleFor(m_session->runs()), &ConversationTab::titleChanged);
    // The first run ends blankness; later ones change nothing.
    if (m_session->runs().size() == 1)
        Q_EMIT isBlankChanged();
}

} // namespace Orv
