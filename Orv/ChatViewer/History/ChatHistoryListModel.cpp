// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChatViewer/History/ChatHistoryListModel.h"

#include "Agents/Sessions/AgentSession.h"
#include "ChatViewer/ChatViewerBinding.h"
#include "ChatViewer/Workspace/ChatWorkspace.h"
#include "ChatViewer/Workspace/ChatWorkspaceService.h"
#include "Core/Async/Clock.h"
#include "Core/Formatting/LineBreaks.h"
#include "Core/Observable/AssignIfChanged.h"

namespace Orv {

namespace {

/// How much of a first prompt a row lays out: it shows one line, cut at the
/// end, so a pasted 100 KB prompt costs no more than a short one.
constexpr qsizetype firstLineLimit = 500;

/// The first line of `text` (up to any line break), at most `firstLineLimit`
/// UTF-16 units, not ending inside a surrogate pair.
QString firstLineOf(const QString& text) {
    qsizetype end = 0;
    while (end < text.size() && end < firstLineLimit && !isLineBreak(text.at(end)))
        ++end;
    // Skipped when the whole text was taken, as nothing was cut. If the limit stops the scan at
    // 500 and unit 499 is a high surrogate, 499 units are returned.
    if (end > 0 && end < text.size() && text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end);
}

} // namespace

ChatHistoryListModel::ChatHistoryListModel(QObject* parent)
    : QAbstractListModel(parent) {}

// A null workspace also leads to a rebuild, which empties the list.
void ChatHistoryListModel::setWorkspace(ChatWorkspace* workspace) {
    if (!rebindTarget(this, m_workspace, workspace, &ChatHistoryListModel::workspaceChanged))
        return;
    if (m_workspace) {
        connect(m_workspace, &ChatWorkspace::historyChanged, this, &ChatHistoryListModel::rebuild);
        connect(m_workspace, &ChatWorkspace::activeSessionChanged, this,
                &ChatHistoryListModel::updateActiveRow);
    }
    rebuild();
}

void ChatHistoryListModel::setService(ChatWorkspaceService* service) {
    // The relative dates read the service's clock.
    if (rebindTarget(this, m_service, service, &ChatHistoryListModel::serviceChanged))
        rebuild();
}

// Turns the number given by `SectionRole` back into a heading. A number out of range, such as one
// kept from before a rebuild that left fewer groups, gives an empty string.
QString ChatHistoryListModel::groupTitle(int group) const {
    return group >= 0 && group < m_groups.size() ? m_groups.at(group).agent.displayName : QString();
}

void ChatHistoryListModel::activate(int row) {
    // The row of the open conversation is ignored. With none open `m_activeRow` is -1, which
    // equals no valid row.
    if (!m_service || row < 0 || row >= m_rows.size() || row == m_activeRow)
        return;
    m_service->startOpenSession(m_rows.at(row).entry.id());
}

int ChatHistoryListModel::rowCount(const QModelIndex& parent) const {
    // The list is flat, so rows have no children.
    return parent.isValid() ? 0 : count();
}

QVariant ChatHistoryListModel::data(const QModelIndex& index, int role) const {
    // Guards the unchecked `at` below against an invalid index or one beyond the current rows.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = m_rows.at(index.row());
    switch (role) {
    case SessionIDRole:
        return row.entry.id().toString(QUuid::WithoutBraces);
    case FirstPromptRole:
        return row.firstLine;
    case DetailRole:
        return row.detail;
    case SectionRole:
        // The index, not the agent's name, so that groups with equal names stay apart;
        // `groupTitle` gives the text.
        return QString::number(row.group);
    default:
        return {};
    }
}

QHash<int, QByteArray> ChatHistoryListModel::roleNames() const {
    return {{SessionIDRole, "sessionID"},
            {FirstPromptRole, "firstPrompt"},
            {DetailRole, "detail"},
            {SectionRole, "section"}};
}

// Regroups the whole history and works out each row's texts once, so that `data` only reads them.
// The groups are flattened in order, which keeps the rows of one section together.
void ChatHistoryListModel::rebuild() {
    const int before = count();
    beginResetModel();
    m_groups = m_workspace ? groupHistory(m_workspace->history()) : QList<AgentGroup>();
    m_rows.clear();
    // One instant for all rows, so their dates agree with each other; they stay as they are until
    // the next rebuild. Before a service is set the system clock stands in.
    const QDateTime now = m_service ? m_service->clock().now() : QDateTime::currentDateTimeUtc();
    for (int group = 0; group < m_groups.size(); ++group) {
        for (const ChatHistoryEntry& entry : m_groups.at(group).entries)
            m_rows.append(Row{entry, group, firstLineOf(entry.summary.firstPrompt),
                              historyDetailText(entry, now)});
    }
    endResetModel();
    // Only after the reset has ended, so handlers find the model in its new state.
    if (count() != before)
        Q_EMIT countChanged();
    // The rows moved under the open conversation.
    m_activeRow = -2;
    // The -2 set above is neither a row nor the -1 for "none", so the result always differs from
    // it, and `activeRowChanged` is sent even when the open conversation lands on the same row
    // number, say 3 before and after.
    updateActiveRow();
}

void ChatHistoryListModel::updateActiveRow() {
    const AgentSession* session = m_workspace ? m_workspace->activeSession() : nullptr;
    // Stays -1 when no conversation is open or the open one is not in the history.
    int row = -1;
    if (session) {
        // The `row < 0` condition ends the search at the first match.
        for (int at = 0; at < m_rows.size() && row < 0; ++at) {
            if (m_rows.at(at).entry.id() == session->claudeSessionUUID())
                row = at;
        }
    }
    assignIfChanged(this, m_activeRow, row, &ChatHistoryListModel::activeRowChanged);
}

} // namespace Orv
