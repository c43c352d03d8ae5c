// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LauncherViews/ResultBodyPool.h"
#include "LauncherViews/ResultEntry.h"
#include "LauncherViews/ResultListModel.h"

#include <QHash>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QQmlComponent>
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
/// of a frame.
///
/// It also starts the entries, giving each its body (a `bodyComponent`,
/// kept and made ahead by a `ResultBodyPool`): a publish starts the rows in
/// view (`viewTop`, `viewHeight`) at once, for its frame; the others are
/// only a place in the column until after that frame, when those within a
/// view's height of the view get their bodies a batch per frame and their
/// renderers in the engine's idle time. Rows further away wait, taking the
/// height last seen for their renderer, until the view nears them; once
/// a few pages of bodies are made, a row left far from the view (a search
/// moves most rows it keeps) passes its body on to those, keeping the
/// height it took. A row
/// comes at once when the view moves over it or it is selected
/// (`finishRows`). The selected row with actions holds the one rail (a
/// `railComponent`), made in idle time after the list first draws and moved from
/// row to row. Main thread.
///
///     ResultColumn {
///         id: column
///         rows: search.results
///         bodyComponent: Component { ResultRow { waitsForStart: true } }
///         railComponent: Component { SelectedActionRail {} }
///     }
///     onRowsHeightLimitChanged: column.viewHeight = rowsHeightLimit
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
    /// What a row's body is made from: a `ResultRow` that waits for its
    /// start.
    Q_PROPERTY(QQmlComponent* bodyComponent READ bodyComponent WRITE setBodyComponent NOTIFY
                   bodyComponentChanged)
    /// What the selected row's rail is made from.
    Q_PROPERTY(QQmlComponent* railComponent READ railComponent WRITE setRailComponent NOTIFY
                   railComponentChanged)
    /// The top of what shows of the column, and its height: the rows there
    /// are made at once. Told on every change (a row made may move the
    /// view), not bound; the rows the column was loaded with start with the
    /// first height told.
    Q_PROPERTY(qreal viewTop READ viewTop WRITE setViewTop NOTIFY viewChanged)
    Q_PROPERTY(qreal viewHeight READ viewHeight WRITE setViewHeight NOTIFY viewChanged)
    /// Whether the bodies made ahead in idle time are made: the default
    /// row's from the list's first frame, then, from its first rows on,
    /// those of the renderers registered to be made ahead. A list never
    /// drawn makes none.
    Q_PROPERTY(bool bodiesMadeAhead READ bodiesMadeAhead NOTIFY bodiesMadeAheadChanged)
    /// The rail, once made.
    Q_PROPERTY(QQuickItem* rail READ rail NOTIFY railChanged)

public:
    explicit ResultColumn(QQuickItem* parent = nullptr);
    ~ResultColumn() override;

    ResultListModel* rows() const { return m_rows; }                      ///< See the property.
    void setRows(ResultListModel* rows);                                  ///< See the property.
    int count() const { return int(m_entries.size()); }                   ///< See the property.
    qreal topPadding() const { return m_topPadding; }                     ///< See the property.
    void setTopPadding(qreal padding);                                    ///< See the property.
    qreal bottomPadding() const { return m_bottomPadding; }               ///< See the property.
    void setBottomPadding(qreal padding);                                 ///< See the property.
    qreal horizontalPadding() const { return m_sidePadding; }             ///< See the property.
    void setHorizontalPadding(qreal padding);                             ///< See the property.
    qreal spacing() const { return m_spacing; }                           ///< See the property.
    void setSpacing(qreal spacing);                                       ///< See the property.
    qreal usualRowHeight() const { return m_usualRowHeight; }             ///< See the property.
    void setUsualRowHeight(qreal height);                                 ///< See the property.
    QQmlComponent* bodyComponent() const { return m_bodies.component(); } ///< See the property.
    void setBodyComponent(QQmlComponent* component);                      ///< See the property.
    QQmlComponent* railComponent() const { return m_railComponent; }      ///< See the property.
    void setRailComponent(QQmlComponent* component);                      ///< See the property.
    qreal viewTop() const { return m_viewTop; }                           ///< See the property.
    void setViewTop(qreal top);                                           ///< See the property.
    qreal viewHeight() const { return m_viewHeight; }                     ///< See the property.
    void setViewHeight(qreal height);                                     ///< See the property.
    bool bodiesMadeAhead() const { return m_bodies.isMadeAhead(); }       ///< See the property.
    QQuickItem* rail() const { return m_rail; }                           ///< See the property.

    /// The entry of row `index`; null out of range.
    Q_INVOKABLE Orv::ResultEntry* itemAt(int index) const;
    /// Lays the entries out now rather than before the next frame.
    Q_INVOKABLE void forceLayout();
    /// Makes now the row `last` and the rows still waiting within a view's
    /// height above it, so the row can be placed where it will stay.
    Q_INVOKABLE void finishRows(int last);
    /// The height a row of `renderer` ("" for the default row) took when
    /// last made; `usualRowHeight` before any was.
    qreal expectedHeight(const QUrl& renderer) const;

Q_SIGNALS:
    void rowsChanged();            ///< See the property.
    void countChanged();           ///< See the property.
    void paddingChanged();         ///< See the properties.
    void spacingChanged();         ///< See the property.
    void usualRowHeightChanged();  ///< See the property.
    void bodyComponentChanged();   ///< See the property.
    void railComponentChanged();   ///< See the property.
    void viewChanged();            ///< See the properties.
    void bodiesMadeAheadChanged(); ///< See the property.
    void railChanged();            ///< See the property.

protected:
    void componentComplete() override;
    void updatePolish() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    // Its entries tell it of their changes at once rather than each through
    // connections of its own: the column makes and drops hundreds a key.
    friend class ResultEntry;
    // `entry` draws with another renderer now: it waits with that one's
    // height.
    void entryRendererChanged(ResultEntry* entry);

    void makeEntries(int first, int last);
    // An item for a new row: one kept from a row gone, or a new one.
    ResultEntry* takeSpareEntry();
    // Keeps the item of a row gone, out of the scene, for a later row.
    void keepSpareEntry(ResultEntry* entry);
    // Deletes the items kept.
    void dropSpareEntries();
    void removeEntries(int first, int last);
    void moveEntries(int first, int last, int destination);
    void remakeEntries();
    // Tells the entries from `first` to `last` their places again.
    void renumber(int first, int last);
    // Holds the entries' rows across a sort of the rows, and puts the
    // entries in their rows' order again after it.
    void holdRowsForLayout();
    void followRows();
    void clearEntries();
    // Lays the entries out before the next frame, or when forced.
    void relayout();
    // The width each entry takes.
    qreal entryWidth() const;
    void giveEntriesWidth();
    // Sets a length the layout uses and tells `changed`.
    void setLength(qreal& length, qreal to, void (ResultColumn::*changed)());

    // Starting the rows.
    // The bodies of the rows about to go are kept, and the rail taken back.
    void keepBodies(int first, int last);
    // Starts the entries made since last time that are in view at once;
    // the others start after the frame that shows those.
    void startRows();
    // After a frame: the entries left near the view get their bodies a
    // batch at a time, and their renderers in the engine's idle time.
    void startRowsLeft();
    // Has the rows left near the view start after the window's next frame,
    // and asks the window for one: for changes that move rows without
    // making new ones (taken away, moved, scrolled to).
    void startRowsLeftAfterFrame();
    // Whether `entry` is within a view's height of the view.
    bool isNearView(const ResultEntry* entry) const;
    // Whether a row at `y` of `height` is within `views` view heights of
    // the view.
    bool isWithinViews(qreal y, qreal height, qreal views) const;
    // Once the list holds a few pages of bodies, the body of a row of
    // `owner`'s renderer far from the view and from `owner`, moved to
    // `owner`; that row waits at the height it took. Null when there is
    // none.
    QQuickItem* takeFarBody(ResultEntry* owner);
    // Makes every waiting row from the first down to the bottom of the view
    // now, so no frame draws a row in view without its renderer.
    void finishRowsInView();
    // Gives `entry` its body: a kept one, or one made now whose renderer is
    // made now or, when `deferred`, in the engine's idle time.
    void startEntry(ResultEntry* entry, bool deferred);
    // Makes `entry`'s body and renderer now, if it still waits for them.
    void finishEntry(ResultEntry* entry);
    // Makes the rail, if not yet.
    void makeRail();
    // Gives `entry` the rail while it shows one, takes it back when not.
    void showRail(ResultEntry* entry);
    void takeBackRail();
    // Makes the rail and the default row's bodies ahead, in idle time from
    // the list's first frame on: a panel made hidden at the launch makes
    // none of them until it first shows.
    void makeAhead();
    // Makes the bodies of the renderers registered so ahead, from the
    // list's first rows on.
    void makeFeatureRowsAhead();
    void followWindow(QQuickWindow* window);

    QPointer<ResultListModel> m_rows;
    std::vector<ResultEntry*> m_entries;
    // Items of rows gone, kept for the rows to come: a publish removes
    // before it inserts, and the next keystroke's publish often inserts
    // as many. An item is made only when none is kept, so these and the
    // rows' never outnumber the longest list the panel showed since it
    // last hid, when they go.
    std::vector<ResultEntry*> m_spareEntries;
    // The entries' rows while the rows are sorted.
    std::vector<QPersistentModelIndex> m_layoutRows;
    QHash<QUrl, qreal> m_rendererHeights;
    ResultBodyPool m_bodies{this};
    QPointer<QQmlComponent> m_railComponent;
    QPointer<QQuickItem> m_rail;
    QMetaObject::Connection m_frames;
    QMetaObject::Connection m_hides;
    qreal m_viewTop = 0;
    // None told yet: any first height is a change.
    qreal m_viewHeight = -1;
    // How long the rows left may take after a frame, in milliseconds.
    static constexpr int rowsLeftBudgetMs = 4;
    // How many view heights away from the view a row passes its body on:
    // more than the reach of the rows started near it, so that a row that
    // passed it on is not one the next rows started need again.
    static constexpr qreal bodyReleaseViews = 2;
    bool m_rowsWaitForFrame = false;
    bool m_finishingRowsInView = false;
    qreal m_topPadding = 0;
    qreal m_bottomPadding = 0;
    qreal m_sidePadding = 0;
    qreal m_spacing = 0;
    qreal m_usualRowHeight = 0;
    bool m_entriesMade = false;
    bool m_layoutDirty = false;
    bool m_madeAheadStarted = false;
    bool m_featureRowsAhead = false;
};

} // namespace Orv
