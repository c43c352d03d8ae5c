// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/SearchResult.h"

#include <QAbstractListModel>
#include <QPair>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace Orv {

class ContributionRegistry;
class SearchModel;

/// The search model's published results as a list model, one row per result.
///
/// A publish becomes inserts, moves and removes of rows keyed by result id
/// and occurrence (the second result with an id is another row than the
/// first), never a reset, so a row that stays keeps its delegate and the
/// delegate's state. Rows that stay with another result object get their
/// roles refreshed; a publish of the same objects in the same order changes
/// nothing and says nothing. The row of the model's `selected` index answers
/// true for `SelectedRole`.
///
/// Made by `LauncherSearch`; the search model and the registry must outlive
/// it. Main thread only.
class ResultListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("LauncherSearch makes the result list")

    /// How many rows there are.
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    /// The actions of the selected row, a list of `resultAction`; empty
    /// when the selection is outside the list.
    Q_PROPERTY(QVariantList selectedActions READ selectedActions NOTIFY selectedResultChanged)
    /// The title of the selected row's Return action; "Open" when the
    /// selection is outside the list.
    Q_PROPERTY(QString selectedActionTitle READ selectedActionTitle NOTIFY selectedResultChanged)

public:
    /// The roles every row answers. The role names are the ones in brackets.
    enum Roles {
        /// The result's id (`resultId`; QML reserves `id`).
        IdRole = Qt::UserRole + 1,
        /// The title (`title`).
        TitleRole,
        /// The subtitle, empty for none (`subtitle`).
        SubtitleRole,
        /// The icon, a `resultIcon` (`icon`).
        IconRole,
        /// The renderer key, empty for none (`rendererKey`).
        RendererKeyRole,
        /// The component registered under the renderer key; empty when the
        /// result has no key or the key has no renderer (`rendererUrl`).
        RendererUrlRole,
        /// The label of the Return action (`primaryActionTitle`).
        PrimaryActionTitleRole,
        /// The further actions, a list of `resultAction` (`actions`).
        ActionsRole,
        /// Whether the row is the selected one (`selected`).
        SelectedRole,
        /// Every role above but `selected` and `rendererUrl` in one map, with
        /// the id under "id" and the result's typed `rowData`: what a row
        /// renderer's `result` holds (`result`).
        ResultRole,
        /// Whether `actions` holds any, without making the list for QML
        /// (`hasActions`).
        HasActionsRole,
    };
    Q_ENUM(Roles)

    /// Rows for `model`'s results; renderer URLs come from `contributions`.
    ResultListModel(const SearchModel& model, const ContributionRegistry& contributions,
                    QObject* parent = nullptr);

    /// See QAbstractListModel.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    /// See QAbstractListModel.
    QVariant data(const QModelIndex& index, int role) const override;
    /// The role names of `Roles`.
    QHash<int, QByteArray> roleNames() const override;

    /// See the property.
    int count() const { return int(m_rows.size()); }
    /// See the property.
    QVariantList selectedActions() const;
    /// See the property.
    QString selectedActionTitle() const;

    /// The renderers whose rows the list makes ahead, in idle time (see
    /// `ContributionRegistry::registerRenderer`).
    Q_INVOKABLE QList<QUrl> renderersMadeAhead() const;
    /// The actions the rail draws ahead, as `selectedActions` gives them
    /// (see `ContributionRegistry::registerActionsAhead`).
    Q_INVOKABLE QVariantList actionsAhead() const;

    /// The result of row `row`; null out of range.
    std::shared_ptr<const SearchResult> resultAt(int row) const;

    /// What `ResultRole` holds for `result`.
    static QVariantMap resultMap(const SearchResult& result);
    /// A `ResultRole` map with every value empty: what a row body made
    /// before any row takes it draws.
    static QVariantMap emptyResultMap();

Q_SIGNALS:
    /// See the property.
    void countChanged();
    /// The selection moved, or a publish put another result (another
    /// object) in the selected row.
    void selectedResultChanged();
    /// A publish changed the rows (any went, came, moved or holds another
    /// result object); sent after all their signals.
    void rowsPublished();

private:
    using RowKey = QPair<QString, int>;
    struct Row {
        RowKey key;
        std::shared_ptr<const SearchResult> result;
    };

    void publish(const SearchResultList& results);
    void selectionChanged();

    const SearchModel& m_model;
    const ContributionRegistry& m_contributions;
    std::vector<Row> m_rows;
    int m_selected = -1;
};

} // namespace Orv
