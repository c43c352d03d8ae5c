// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

namespace Orv {

class AgentProvider;
class ConversationTab;

/// The conversation tabs of the agent mode in use, for the tab bar: one row
/// per tab of the provider, in its order, keyed by the tab's id. A change of
/// the tabs inserts, moves and removes rows, never resets, so each chip
/// keeps its state (its hover) as long as its tab lives.
///
/// Roles: `tabID` (the tab's id as text), `title` (the tab's title, one
/// line) and `active` (whether it is the provider's active tab). Every
/// operation is one call of the provider's. `activeTabChanged` tells a new
/// active tab once its row exists, so the view can bring it into sight.
/// Main thread only.
class ConversationTabsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    /// The agent provider (an `AgentProvider`); none: no rows.
    Q_PROPERTY(QObject* provider READ provider WRITE setProvider NOTIFY providerChanged)
    /// How many tabs there are.
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    /// The row of the active tab; -1 for none.
    Q_PROPERTY(int activeIndex READ activeIndex NOTIFY activeIndexChanged)
    /// Whether the mode shows its stored conversations instead of the
    /// active tab's.
    Q_PROPERTY(bool historyShown READ historyShown NOTIFY historyShownChanged)

public:
    enum Role {
        TabIDRole = Qt::UserRole + 1,
        TitleRole,
        ActiveRole,
    };

    explicit ConversationTabsModel(QObject* parent = nullptr);
    ~ConversationTabsModel() override;

    QObject* provider() const;
    void setProvider(QObject* provider);

    int count() const { return int(m_rows.size()); }
    int activeIndex() const;
    bool historyShown() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    /// Makes the tab of `row` active.
    Q_INVOKABLE void select(int row);
    /// Closes the tab of `row`, without selecting it first.
    Q_INVOKABLE void close(int row);
    /// Opens a new tab.
    Q_INVOKABLE void newTab();
    /// Flips between the conversation and the stored conversations.
    Q_INVOKABLE void toggleHistory();

Q_SIGNALS:
    void providerChanged();
    void countChanged();
    void activeIndexChanged();
    void historyShownChanged();
    /// Another tab became active (not a change to none, nor the active tab
    /// of a provider just set); its row is `activeIndex`.
    void activeTabChanged();

private:
    struct Row {
        QUuid id;
        QPointer<ConversationTab> tab;
    };

    /// Brings the rows in line with the provider's tabs, row by row.
    void syncTabs();
    void noteActiveTab();
    void noteTitle(const QUuid& id);
    int rowOf(const QUuid& id) const;
    QUuid idAt(int row) const;

    QPointer<AgentProvider> m_provider;
    QList<Row> m_rows;
    QUuid m_activeID;
    // The active tab changed and has no row yet to announce.
    bool m_activeChangePending = false;
    // The `activeIndex` last announced.
    int m_shownActiveIndex = -1;
};

} // namespace Orv
