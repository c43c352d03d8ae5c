// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LauncherViews/ResultEntry.h"
#include "LauncherViews/ResultListModel.h"

#include <QHash>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace Orv {

/// The launcher's result list as a column: one `ResultEntry` for every row
/// of `rows`, made, moved and removed with its row, and laid out one under
/// the other (rows of no height take no room, as in a `Column`). A publish
/// makes a place for every result, most never drawn, so the places are
/// made here rather than by a delegate: a page of them then costs a fraction
/// of a frame. It also keeps the height each renderer's row took when last
/// made, the height a row takes while it waits for its body. Main thread.
///
///     ResultColumn {
///         rows: search.results
///         onEntryShowsRailChanged: entry => list.showRail(entry)
///     }
class ResultColumn : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

    /// The rows; an entry is made for each.
    Q_PROPERTY(Orv::ResultListModel* rows READ rows WRITE setRows NOTIFY rowsChanged)
    /// How many entries there are.
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    /// Room above the first entry and below the last one.
    Q_PROPERTY(qreal topPadding READ topPadding WRITE setTopPadding NOTIFY paddingChanged)
    Q_PROPERTY(qreal bottomPadding READ bottomPadding WRITE setBottomPadding NOTIFY paddingChanged)
    /// Room on either side of the entries.
    Q_PROPERTY(qreal horizontalPadding READ horizontalPadding WRITE setHorizontalPadding NOTIFY
                   paddingChanged)
    /// Room between two entries.
    Q_PROPERTY(qreal spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)
    /// The height a row takes while waiting for its body, when its
    /// renderer's height is not known yet.
    Q_PROPERTY(qreal usualRowHeight READ usualRowHeight WRITE setUsualRowHeight NOTIFY
                   usualRowHeightChanged)

public:
    explicit ResultColumn(QQuickItem* parent = nullptr);
    ~ResultColumn() override;

    ResultListModel* rows() const { return m_rows; }          ///< See the property.
    void setRows(ResultListModel* rows);                      ///< See the property.
    int count() const { return int(m_entries.size()); }       ///< See the property.
    qreal topPadding() const { return m_topPadding; }         ///< See the property.
    void setTopPadding(qreal padding);                        ///< See the property.
    qreal bottomPadding() const { return m_bottomPadding; }   ///< See the property.
    void setBottomPadding(qreal padding);                     ///< See the property.
    qreal horizontalPadding() const { return m_sidePadding; } ///< See the property.
    void setHorizontalPadding(qreal padding);                 ///< See the property.
    qreal spacing() const { return m_spacing; }               ///< See the property.
    void setSpacing(qreal spacing);                           ///< See the property.
    qreal usualRowHeight() const { return m_usualRowHeight; } ///< See the property.
    void setUsualRowHeight(qreal height);                     ///< See the property.

    /// The entry of row `index`; null out of range.
    Q_INVOKABLE Orv::ResultEntry* itemAt(int index) const;
    /// Lays the entries out now rather than before the next frame.
    Q_INVOKABLE void forceLayout();
    /// Whether entries were made since the last call.
    Q_INVOKABLE bool takeEntriesMade();
    /// The height a row of `renderer` ("" for the default row) took when
    /// last made; `usualRowHeight` before any was.
    Q_INVOKABLE qreal expectedHeight(const QUrl& renderer) const;
    /// A row of `renderer` was made and took `height`.
    Q_INVOKABLE void noteHeight(const QUrl& renderer, qreal height);

Q_SIGNALS:
    void rowsChanged();           ///< See the property.
    void countChanged();          ///< See the property.
    void paddingChanged();        ///< See the properties.
    void spacingChanged();        ///< See the property.
    void usualRowHeightChanged(); ///< See the property.
    /// `entry` began or stopped showing the rail of its actions.
    void entryShowsRailChanged(Orv::ResultEntry* entry);

protected:
    void componentComplete() override;
    void updatePolish() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void makeEntries(int first, int last);
    void removeEntries(int first, int last);
    void moveEntries(int first, int last, int destination);
    void remakeEntries();
    // Puts the entries in their rows' order again, after the rows were
    // sorted.
    void followRows();
    void clearEntries();
    // Lays the entries out before the next frame, or when forced.
    void relayout();
    // The width each entry takes.
    qreal entryWidth() const;
    void giveEntriesWidth();
    // Sets a length the layout uses and tells `changed`.
    void setLength(qreal& length, qreal to, void (ResultColumn::*changed)());

    QPointer<ResultListModel> m_rows;
    std::vector<ResultEntry*> m_entries;
    QHash<QUrl, qreal> m_rendererHeights;
    qreal m_topPadding = 0;
    qreal m_bottomPadding = 0;
    qreal m_sidePadding = 0;
    qreal m_spacing = 0;
    qreal m_usualRowHeight = 0;
    bool m_entriesMade = false;
    bool m_layoutDirty = false;
};

} // namespace Orv
