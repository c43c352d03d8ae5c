// SPDX-License-Identifier: GPL-3.0-or-later
#include "LauncherViews/ResultListModel.h"

#include "Core/Search/ContributionRegistry.h"
#include "Core/Search/SearchModel.h"
#include "LauncherViews/VariantLists.h"

#include <QHash>

#include <algorithm>

namespace Orv {

using namespace Qt::StringLiterals;

ResultListModel::ResultListModel(const SearchModel& model,
                                 const ContributionRegistry& contributions, QObject* parent)
    : QAbstractListModel(parent)
    , m_model(model)
    , m_contributions(contributions) {
    connect(&model, &SearchModel::resultsChanged, this, [this] { publish(m_model.results()); });
    connect(&model, &SearchModel::selectedChanged, this, &ResultListModel::selectionChanged);
    publish(model.results());
    m_selected = model.selected();
}

int ResultListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

std::shared_ptr<const SearchResult> ResultListModel::resultAt(int row) const {
    if (row < 0 || row >= int(m_rows.size()))
        return nullptr;
    return m_rows[size_t(row)].result;
}

QVariant ResultListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SearchResult& result = *m_rows[size_t(index.row())].result;
    switch (role) {
    case IdRole:
        return result.id();
    case Qt::DisplayRole:
    case TitleRole:
        return result.title();
    case SubtitleRole:
        return result.subtitle().value_or(QString());
    case IconRole:
        return QVariant::fromValue(result.icon());
    case RendererKeyRole:
        return result.rendererKey().value_or(QString());
    case RendererUrlRole: {
        const std::optional<QString> key = result.rendererKey();
        return key ? m_contributions.renderers().value(*key) : QUrl();
    }
    case PrimaryActionTitleRole:
        return result.primaryActionTitle();
    case ActionsRole:
        return toVariantList(result.actions());
    case HasActionsRole:
        return !result.actions().isEmpty();
    case SelectedRole:
        return index.row() == m_model.selected();
    case ResultRole:
        return resultMap(result);
    default:
        return {};
    }
}

QVariantMap ResultListModel::resultMap(const SearchResult& result) {
    return {
        {u"id"_s, result.id()},
        {u"title"_s, result.title()},
        {u"subtitle"_s, result.subtitle().value_or(QString())},
        {u"icon"_s, QVariant::fromValue(result.icon())},
        {u"rendererKey"_s, result.rendererKey().value_or(QString())},
        {u"primaryActionTitle"_s, result.primaryActionTitle()},
        {u"actions"_s, toVariantList(result.actions())},
        {u"rowData"_s, result.rowData()},
    };
}

namespace {

// A result of nothing, for the map of a row body that draws none yet.
class BlankResult final : public SearchResult {
public:
    QString id() const override { return {}; }
    QString title() const override { return {}; }
    std::optional<QString> subtitle() const override { return std::nullopt; }
    ResultIcon icon() const override { return {}; }
    CommandInvocation primaryInvocation() const override { return {}; }
    QString primaryActionTitle() const override { return {}; }
    double score(const SearchQuery&) const override { return 0; }
};

} // namespace

QVariantMap ResultListModel::emptyResultMap() {
    static const QVariantMap blank = resultMap(BlankResult());
    return blank;
}

QHash<int, QByteArray> ResultListModel::roleNames() const {
    return {
        {IdRole, "resultId"},
        {TitleRole, "title"},
        {SubtitleRole, "subtitle"},
        {IconRole, "icon"},
        {RendererKeyRole, "rendererKey"},
        {RendererUrlRole, "rendererUrl"},
        {PrimaryActionTitleRole, "primaryActionTitle"},
        {ActionsRole, "actions"},
        {SelectedRole, "selected"},
        {ResultRole, "result"},
        {HasActionsRole, "hasActions"},
    };
}

QVariantList ResultListModel::selectedActions() const {
    const std::shared_ptr<const SearchResult> result = resultAt(m_model.selected());
    return result ? toVariantList(result->actions()) : QVariantList();
}

QList<QUrl> ResultListModel::renderersMadeAhead() const {
    return m_contributions.renderersMadeAhead();
}

QVariantList ResultListModel::actionsAhead() const {
    return toVariantList(m_contributions.actionsAhead());
}

QString ResultListModel::selectedActionTitle() const {
    const std::shared_ptr<const SearchResult> result = resultAt(m_model.selected());
    return result ? result->primaryActionTitle() : u"Open"_s;
}

void ResultListModel::publish(const SearchResultList& results) {
    const size_t countBefore = m_rows.size();
    const std::shared_ptr<const SearchResult> selectedBefore = resultAt(m_model.selected());
    // Whether any row went, came, moved or holds another result now.
    bool rowsChanged = false;
    // A row is known by its id and by how many results with that id come
    // before it, so duplicates keep rows of their own: a row is wanted when
    // its place among the rows of its id is one the results have.
    std::vector<RowKey> keys;
    keys.reserve(size_t(results.size()));
    QHash<QString, int> wantedCounts;
    wantedCounts.reserve(results.size());
    for (const std::shared_ptr<const SearchResult>& result : results) {
        const QString id = result->id();
        keys.push_back({id, wantedCounts[id]++});
    }
    const auto wanted = [&wantedCounts](const RowKey& key) {
        return key.second < wantedCounts.value(key.first);
    };

    // Rows that go, in runs from the end.
    for (int last = int(m_rows.size()) - 1; last >= 0;) {
        if (wanted(m_rows[size_t(last)].key)) {
            --last;
            continue;
        }
        int first = last;
        while (first > 0 && !wanted(m_rows[size_t(first) - 1].key))
            --first;
        rowsChanged = true;
        beginRemoveRows({}, first, last);
        m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
        endRemoveRows();
        last = first - 1;
    }

    // Then every place in order: the row already there, one moved up from
    // further down, or new ones: a run of new rows is inserted at once, as
    // a view makes its rows for one insertion far faster than for as many.
    // The rows of an id that stayed are its first ones.
    QHash<QString, int> keptCounts;
    keptCounts.reserve(qsizetype(m_rows.size()));
    for (const Row& row : m_rows)
        ++keptCounts[row.key.first];
    const auto kept = [&keptCounts](const RowKey& key) {
        return key.second < keptCounts.value(key.first);
    };
    // Rows that stayed with another result object than they held: a
    // provider that keeps its rows between keystrokes hands the same ones
    // back, and those need no reading again.
    std::vector<bool> refreshed(keys.size(), false);
    const auto refresh = [&](size_t place, const std::shared_ptr<const SearchResult>& result) {
        refreshed[place] = m_rows[place].result != result;
        m_rows[place].result = result;
    };
    for (size_t place = 0; place < keys.size(); ++place) {
        const auto& result = results[qsizetype(place)];
        if (place < m_rows.size() && m_rows[place].key == keys[place]) {
            refresh(place, result);
            continue;
        }
        if (kept(keys[place])) {
            const auto found = std::find_if(m_rows.begin() + qsizetype(place), m_rows.end(),
                                            [&](const Row& row) { return row.key == keys[place]; });
            const int from = int(found - m_rows.begin());
            rowsChanged = true;
            beginMoveRows({}, from, from, {}, int(place));
            std::rotate(m_rows.begin() + qsizetype(place), found, found + 1);
            endMoveRows();
            refresh(place, result);
            continue;
        }
        size_t end = place + 1;
        while (end < keys.size() && !kept(keys[end]))
            ++end;
        std::vector<Row> added;
        added.reserve(end - place);
        for (size_t index = place; index < end; ++index)
            added.push_back(Row{keys[index], results[qsizetype(index)]});
        rowsChanged = true;
        beginInsertRows({}, int(place), int(end) - 1);
        m_rows.insert(m_rows.begin() + qsizetype(place), std::make_move_iterator(added.begin()),
                      std::make_move_iterator(added.end()));
        endInsertRows();
        place = end - 1;
    }

    // The rows that stayed hold fresh results now; new rows were made with
    // theirs, and reading every role of a page again is no small cost.
    for (size_t first = 0; first < refreshed.size();) {
        if (!refreshed[first]) {
            ++first;
            continue;
        }
        size_t last = first;
        while (last + 1 < refreshed.size() && refreshed[last + 1])
            ++last;
        rowsChanged = true;
        Q_EMIT dataChanged(index(int(first)), index(int(last)));
        first = last + 1;
    }
    if (m_rows.size() != countBefore)
        Q_EMIT countChanged();
    // A publish of the rows as they were (a provider that keeps its rows,
    // a list that only confirms the last one) changes nothing to redraw;
    // and what shows of the selection changes only with its result.
    if (rowsChanged)
        Q_EMIT rowsPublished();
    if (resultAt(m_model.selected()) != selectedBefore)
        Q_EMIT selectedResultChanged();
}

void ResultListModel::selectionChanged() {
    const int previous = m_selected;
    m_selected = m_model.selected();
    for (const int row : {previous, m_selected}) {
        if (row >= 0 && row < int(m_rows.size()))
            Q_EMIT dataChanged(index(row), index(row), {SelectedRole});
    }
    Q_EMIT selectedResultChanged();
}

} // namespace Orv
