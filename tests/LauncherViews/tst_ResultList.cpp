// SPDX-License-Identifier: GPL-3.0-or-later
#include "HoverTakers.h"
#include "LauncherSearchFixture.h"
#include "LauncherViews/ResultBodyPool.h"
#include "OrvTest.h"
#include "ResultListRows.h"
#include "ScopedHoverEffects.h"

#include <QJSValue>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSet>
#include <QSignalSpy>

#include <algorithm>
#include <functional>

Q_IMPORT_QML_PLUGIN(Orv_LauncherViewsPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)

using namespace Orv;
using namespace Orv::Testing;
using namespace Qt::StringLiterals;

namespace {

std::shared_ptr<ShownResult> shown(const QString& id, int actionCount = 0) {
    auto result = std::make_shared<ShownResult>(id, u"Result "_s + id);
    for (int index = 0; index < actionCount; ++index) {
        result->shownActions.append(action(id + u".action"_s + QString::number(index),
                                           u"Action "_s + QString::number(index)));
    }
    return result;
}

SearchResultList shownResults(const QStringList& ids) {
    SearchResultList list;
    for (const QString& id : ids)
        list.append(shown(id));
    return list;
}

// A result with one action that notes its id in `read` each time its
// actions are made, which costs a result with many of them no little time.
class ActionsNotingResult : public ShownResult {
public:
    ActionsNotingResult(const QString& id, QSet<QString>& read)
        : ShownResult(id, u"Result "_s + id)
        , m_read(read) {
        shownActions.append(action(id + u".action"_s, u"Action"_s));
    }
    QList<ResultAction> actions() const override {
        m_read.insert(id());
        return ShownResult::actions();
    }

private:
    QSet<QString>& m_read;
};

QStringList numbered(int count) {
    QStringList ids;
    for (int index = 0; index < count; ++index)
        ids.append(u"r"_s + QString::number(index));
    return ids;
}

// Counts the hover events the application hands to items under `under`.
class HoverEventCounter : public QObject {
public:
    explicit HoverEventCounter(QQuickItem* under)
        : m_under(under) {
        qApp->installEventFilter(this);
    }
    ~HoverEventCounter() override { qApp->removeEventFilter(this); }
    HoverEventCounter(const HoverEventCounter&) = delete;
    HoverEventCounter& operator=(const HoverEventCounter&) = delete;

    // The receivers, by object name, one entry an event.
    QStringList received;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::HoverEnter && type != QEvent::HoverMove && type != QEvent::HoverLeave)
            return false;
        auto* item = qobject_cast<QQuickItem*>(watched);
        if (item && m_under->isAncestorOf(item))
            received.append(item->objectName());
        return false;
    }

private:
    QQuickItem* m_under;
};

// The list drawing the model's results, 680 wide.
struct Fixture : LauncherSearchFixture {
    bool load(const QVariantMap& properties = {}) {
        QVariantMap all = properties;
        all.insert(u"search"_s, QVariant::fromValue(&search));
        // The window is as tall as the panel, so the cap is what limits.
        return view->load("import Orv.LauncherViews\nResultList { width: 680 }", all,
                          QSize(680, 700));
    }
    QQuickItem* scroller() const { return rows().scroller(); }
    // The row entries, in list order.
    QList<QQuickItem*> entries() const { return rows().entries(); }
    // Rows made from now on are made as in the panel: those out of view in
    // the engine's idle time.
    void makeRowsInIdleTime() {
        view->engine().setIncubationController(view->window()->incubationController());
    }
    // Whether the row's renderer is still to be made.
    static bool pending(QQuickItem* entry) { return entry->property("pending").toBool(); }
    bool anyPending() const {
        const QList<QQuickItem*> list = entries();
        return std::any_of(list.cbegin(), list.cend(), pending);
    }
    QString idOf(QQuickItem* entry) const { return entry->property("resultId").toString(); }
    // The body of each row, in list order; null for a row not started.
    QList<QQuickItem*> bodies() const {
        QList<QQuickItem*> list;
        for (QQuickItem* entry : entries())
            list.append(entry->property("body").value<QQuickItem*>());
        return list;
    }
    int startedCount() const {
        const QList<QQuickItem*> list = entries();
        return int(std::count_if(list.cbegin(), list.cend(), [](const QQuickItem* entry) {
            return entry->property("started").toBool();
        }));
    }
    qreal contentY() const { return scroller()->property("contentY").toReal(); }
    ResultListRows rows() const { return ResultListRows(*view); }
};

} // namespace

class ResultListTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rowsScrollOnlyPastTheCap_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("tabs");
        QTest::addColumn<QSize>("testPanelSize");
        QTest::addColumn<bool>("scrolls");
        QTest::addColumn<qreal>("cap");
        QTest::newRow("a few rows") << 3 << false << QSize() << false << 446.0;
        QTest::newRow("a few rows beside tabs") << 3 << true << QSize() << false << 415.0;
        QTest::newRow("many rows") << 30 << false << QSize() << true << 446.0;
        QTest::newRow("many rows beside tabs") << 30 << true << QSize() << true << 415.0;
        QTest::newRow("many rows in a test panel")
            << 30 << false << QSize(600, 400) << true << 326.0;
        QTest::newRow("many rows in a test panel beside tabs")
            << 30 << true << QSize(600, 400) << true << 295.0;
        QTest::newRow("a few rows in a small test panel")
            << 3 << false << QSize(600, 200) << true << 126.0;
    }
    void rowsScrollOnlyPastTheCap() {
        QFETCH(int, count);
        QFETCH(bool, tabs);
        QFETCH(QSize, testPanelSize);
        QFETCH(bool, scrolls);
        QFETCH(qreal, cap);
        Fixture f;
        f.show(u"q"_s, shownResults(numbered(count)));
        QVariantMap properties{{u"showsModeBar"_s, tabs}};
        if (testPanelSize.isValid())
            properties.insert(u"testPanelSize"_s, QSizeF(testPanelSize));
        QVERIFY2(f.load(properties), qPrintable(f.view->errors()));
        QQuickItem* list = f.view->root();
        QCOMPARE(list->property("maximumHeight").toReal(), cap);
        QCOMPARE(list->property("scrolls").toBool(), scrolls);
        const qreal rowsHeight = f.scroller()->property("contentHeight").toReal();
        QCOMPARE(rowsHeight > cap, scrolls);
        QCOMPARE(f.scroller()->height(), scrolls ? cap : rowsHeight);
        QCOMPARE(f.scroller()->property("interactive").toBool(), scrolls);
        // The divider above the rows.
        QCOMPARE(list->implicitHeight(), 1 + f.scroller()->height());
        QCOMPARE(f.entries().size(), count);
    }

    void anEmptyListTakesNoRoom() {
        Fixture f;
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        QCOMPARE(f.view->root()->implicitHeight(), 0.0);
        f.show(u"q"_s, shownResults({u"a"_s}));
        QVERIFY(f.view->root()->implicitHeight() > 0);
    }

    // Each step selects a row of 30; the list then shows that row in the
    // middle, or stays at the end it cannot pass, or (out of range) where it
    // was.
    void theSelectedRowIsScrolledIntoView_data() {
        QTest::addColumn<QList<int>>("selections");
        QTest::newRow("a row below the fold") << QList<int>{15};
        QTest::newRow("the last row") << QList<int>{29};
        QTest::newRow("down, then back to the first") << QList<int>{15, 0};
        QTest::newRow("one step at a time") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        QTest::newRow("out of range") << QList<int>{15, 40, -1};
    }
    void theSelectedRowIsScrolledIntoView() {
        QFETCH(QList<int>, selections);
        Fixture f;
        f.show(u"q"_s, shownResults(numbered(30)));
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        QQuickItem* scroller = f.scroller();
        const qreal end = scroller->property("contentHeight").toReal() - scroller->height();
        QVERIFY(end > 0);
        bool reachedMiddle = false;
        for (const int selected : selections) {
            const qreal before = f.contentY();
            f.search.setSelected(selected);
            if (selected < 0 || selected >= 30) {
                QTest::qWait(100);
                QCOMPARE(f.contentY(), before);
                continue;
            }
            QQuickItem* row = f.entries().at(selected);
            // The row's middle in the list's content.
            const qreal middle =
                row->mapToItem(scroller->property("contentItem").value<QQuickItem*>(),
                               QPointF(0, row->height() / 2))
                    .y();
            const qreal expected = std::clamp(middle - scroller->height() / 2, 0.0, end);
            QTRY_COMPARE(f.contentY(), expected);
            reachedMiddle = reachedMiddle || (expected > 0 && expected < end);
            // Wholly in view.
            const QPointF top = row->mapToItem(scroller, QPointF(0, 0));
            QVERIFY(top.y() >= 0);
            QVERIFY(top.y() + row->height() <= scroller->height());
        }
        if (selections.contains(15))
            QVERIFY(reachedMiddle);
    }

    void theFirstSelectionDoesNotScroll() {
        Fixture f;
        f.show(u"q"_s, shownResults(numbered(30)));
        f.search.setSelected(20);
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        QTest::qWait(100);
        QCOMPARE(f.contentY(), 0.0);
    }

    // Rows that no longer fill the view show from the top: neither a scroll
    // to the selection still on its way nor a view left down the longer
    // list leaves it past the rows that are left.
    void fewerRowsShowFromTheTop_data() {
        QTest::addColumn<bool>("scrollEnded");
        QTest::addColumn<int>("selectedAfter");
        QTest::newRow("while the scroll runs, selection moved") << false << 2;
        QTest::newRow("while the scroll runs, selection kept") << false << -1;
        QTest::newRow("once it ended, selection moved") << true << 2;
        QTest::newRow("once it ended, selection kept") << true << -1;
    }
    void fewerRowsShowFromTheTop() {
        QFETCH(bool, scrollEnded);
        QFETCH(int, selectedAfter);
        Fixture f;
        f.show(u"q"_s, shownResults(numbered(30)));
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        f.search.setSelected(20);
        if (scrollEnded) {
            QTRY_VERIFY(f.contentY() > 0);
            // The scroll takes 0.05 s.
            QTest::qWait(100);
        }

        f.show(u"qq"_s, shownResults(numbered(4)));
        if (selectedAfter >= 0)
            f.search.setSelected(selectedAfter);
        QVERIFY(!f.scroller()->property("interactive").toBool());
        QTest::qWait(100);
        QCOMPARE(f.contentY(), 0.0);
        const QPointF top = f.entries().first()->mapToItem(f.scroller(), QPointF(0, 0));
        QCOMPARE(top.y(), 6.0);
    }

    // A publish makes the rows in view for its frame, and those within a
    // view's height below after it, a batch after each frame; the rows
    // further down wait, each with its renderer's height, so the column is
    // laid out as a list whose rows are all made.
    void rowsOutOfViewAreMadeAfterTheFrame() {
        Fixture f;
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        f.makeRowsInIdleTime();
        f.show(u"q"_s, shownResults(numbered(60)));
        const QList<QQuickItem*> entries = f.entries();
        QCOMPARE(entries.size(), 60);
        // Every row in view has its renderer (the column lays the rows out
        // only for the frame, so their tops are added up here); the last
        // one does not yet.
        const qreal cap = f.view->root()->property("maximumHeight").toReal();
        qreal top = 6;
        for (QQuickItem* entry : entries) {
            if (top >= cap)
                break;
            QVERIFY2(!Fixture::pending(entry), qPrintable(f.idOf(entry)));
            top += entry->findChild<QQuickItem*>(u"orv.result"_s)->implicitHeight() + 2;
        }
        QVERIFY(Fixture::pending(entries.last()));

        QTRY_VERIFY(!f.rows().nearViewPending());
        const qreal rowHeight = entries.first()->height();
        for (int index = 0; index < 60; ++index) {
            QCOMPARE(entries[index]->y(), 6 + index * (rowHeight + 2));
            QCOMPARE(Fixture::pending(entries[index]), !f.rows().isNearView(entries[index]));
        }
        QVERIFY(Fixture::pending(entries.last()));
        QCOMPARE(f.scroller()->property("contentHeight").toReal(), 6 + 60 * rowHeight + 59 * 2 + 6);
    }

    // A search may list hundreds of rows: only those near the view get a
    // body, as the view moves, so a list scrolled to its end makes no rows
    // far above it, and what it made of a page it left is kept for the
    // next rows.
    void onlyRowsNearTheViewAreMade() {
        Fixture f;
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        f.makeRowsInIdleTime();
        f.show(u"q"_s, shownResults(numbered(300)));
        QTRY_VERIFY(!f.rows().nearViewPending());
        const int firstView = f.startedCount();
        QVERIFY2(firstView < 40, qPrintable(QString::number(firstView)));

        f.rows().scrollToEnd();
        QTRY_VERIFY(!f.rows().nearViewPending());
        const QList<QQuickItem*> entries = f.entries();
        QVERIFY(!Fixture::pending(entries.last()));
        QVERIFY(Fixture::pending(entries.at(150)));
        QVERIFY(f.startedCount() < 2 * firstView + 5);
        // The rows at the end are where a list of made rows has them.
        const qreal rowHeight = entries.first()->height();
        QCOMPARE(entries.last()->y(), 6 + 299 * (rowHeight + 2));
    }

    // Only the rows drawn and the selected one (for its rail) read their
    // actions: the hundreds a search may list beyond the view make none,
    // neither when listed nor when moved by a later publish.
    void onlyRowsDrawnOrSelectedReadTheirActions() {
        Fixture f;
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        f.makeRowsInIdleTime();
        QSet<QString> read;
        SearchResultList results;
        for (const QString& id : numbered(300))
            results.append(std::make_shared<ActionsNotingResult>(id, read));
        const auto readByDrawnOrSelected = [&] {
            QSet<QString> drawnOrSelected{f.idOf(f.entries().at(f.search.selected()))};
            for (QQuickItem* entry : f.entries()) {
                if (entry->property("started").toBool())
                    drawnOrSelected.insert(f.idOf(entry));
            }
            return read - drawnOrSelected;
        };
        f.show(u"q"_s, results);
        QTRY_VERIFY(!f.rows().nearViewPending());
        QVERIFY(read.contains(u"r0"_s));
        QCOMPARE(readByDrawnOrSelected(), QSet<QString>());

        read.clear();
        std::reverse(results.begin(), results.end());
        f.show(u"qu"_s, results.mid(0, 250));
        QTRY_VERIFY(!f.rows().nearViewPending());
        QCOMPARE(readByDrawnOrSelected(), QSet<QString>());
    }

    // A search moves most of the rows it keeps: once a few pages of bodies
    // are made, rows that went far from the view pass theirs on to the rows
    // that come near it, so keystroke after keystroke makes no more, and
    // the far rows wait at the height they took.
    void rowsLeftFarFromTheViewPassTheirBodiesOn() {
        Fixture f;
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        f.makeRowsInIdleTime();
        const QStringList ids = numbered(300);
        f.show(u"q"_s, shownResults(ids));
        QTRY_VERIFY(!f.rows().nearViewPending());
        QTRY_VERIFY(f.view->root()->property("bodiesMadeAhead").toBool());
        const int firstView = f.startedCount();
        const qreal height = f.entries().first()->height();

        // The selected first row stays, and each publish brings another
        // thirty rows from far down under it.
        const QStringList rest = ids.mid(1);
        QStringList order;
        for (int step = 1; step <= 8; ++step) {
            order = QStringList{ids.first()} + rest.mid(30 * step) + rest.mid(0, 30 * step);
            f.show(u"q"_s + QString(step, u'u'), shownResults(order));
            QTRY_VERIFY(!f.rows().nearViewPending());
        }
        QStringList listed;
        for (QQuickItem* entry : f.entries())
            listed.append(f.idOf(entry));
        QCOMPARE(listed, order);
        const qsizetype bodies =
            f.view->findAll(u"orv.result"_s).size() + f.view->findAll(u"orv.pooledResult"_s).size();
        QVERIFY2(bodies <= ResultBodyPool::keptLimit + firstView,
                 qPrintable(QString::number(bodies)));
        // The rows of the first view are far down now, and gave theirs.
        QVERIFY(Fixture::pending(f.entries().at(order.indexOf(u"r1"_s))));
        const QList<QQuickItem*> entries = f.entries();
        for (int index = 0; index < 300; ++index)
            QCOMPARE(entries[index]->y(), 6 + index * (height + 2));
    }

    // The pool keeps a hundred bodies at the most. Once full, a body of
    // the renderer whose rows go now takes the place of the oldest of
    // another renderer's, down to what that one makes ahead: a mode's rows
    // find theirs kept after a visit to the root filled the pool.
    void aFullPoolMakesRoomForTheRendererInUse() {
        QmlViewFixture view;
        QVERIFY2(view.load("import QtQuick\nItem { property Component body: Component { Item { "
                           "property bool reusable: true; property url rendererUrl; property "
                           "bool selected; property bool pooled } } }"),
                 qPrintable(view.errors()));
        auto* component = view.root()->property("body").value<QQmlComponent*>();
        ResultBodyPool pool(view.root());
        const auto body = [&](const QUrl& renderer) {
            return ResultBodyPool::create(component, view.root(), {{u"rendererUrl"_s, renderer}});
        };
        const QUrl event(u"qrc:/event.qml"_s);
        QList<QPointer<QQuickItem>> defaults;
        for (int index = 0; index < ResultBodyPool::keptLimit; ++index) {
            defaults.append(body(QUrl()));
            QVERIFY(pool.keep(defaults.last()));
        }
        QVERIFY(!pool.keep(body(QUrl())));

        for (int index = ResultBodyPool::madeAheadPerRenderer; index < ResultBodyPool::keptLimit;
             ++index)
            QVERIFY2(pool.keep(body(event)), qPrintable(QString::number(index)));
        QCOMPARE(pool.keptCount(), ResultBodyPool::keptLimit);
        QVERIFY(!pool.keep(body(event)));
        // The oldest went; those it makes ahead stay.
        const qsizetype left = std::count_if(defaults.cbegin(), defaults.cend(),
                                             [](const auto& kept) { return kept; });
        QCOMPARE(left, ResultBodyPool::madeAheadPerRenderer);
        QVERIFY(!defaults.first());
        QVERIFY(defaults.last());
        QVERIFY(pool.take(view.root(), event));
        QCOMPARE(pool.take(view.root(), QUrl()), defaults.last().data());
    }

    // A publish that only takes rows away makes no new row, yet brings
    // rows that waited far down near the view: they are made after its
    // frame, as new rows would be.
    void rowsBroughtNearTheViewAreMade() {
        Fixture f;
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        f.makeRowsInIdleTime();
        const QStringList all = numbered(60);
        f.show(u"q"_s, shownResults(all));
        QTRY_VERIFY(!f.rows().nearViewPending());
        QVERIFY(Fixture::pending(f.entries().at(45)));

        f.show(u"qq"_s, shownResults(all.mid(0, 4) + all.mid(40)));
        QCOMPARE(f.entries().size(), 24);
        QTRY_VERIFY(!f.rows().nearViewPending());
    }

    // The frame that shows a publish reaches whoever waits for it before
    // the rows out of view are started: they start on the next turn, not
    // within the frame's signal, whose time would count as the frame's.
    void theRowsLeftStartAfterTheFrameIsDelivered() {
        Fixture f;
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        f.makeRowsInIdleTime();
        f.show(u"q"_s, shownResults(numbered(60)));
        const int inView = f.startedCount();
        QVERIFY(inView > 0 && inView < 60);

        QVERIFY(QMetaObject::invokeMethod(f.view->window(), "frameSwapped"));
        QCOMPARE(f.startedCount(), inView);
        QTRY_VERIFY(f.startedCount() > inView);
        QTRY_VERIFY(!f.rows().nearViewPending());
    }

    // The bodies of rows that go draw the next rows of their renderer, with
    // the new results, selection, rail and heights; in idle time after it
    // loads the list makes bodies ahead, so its first rows are drawn with
    // those.
    void bodiesAreKeptAndMadeAhead() {
        Fixture f;
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        QTRY_VERIFY(f.view->root()->property("bodiesMadeAhead").toBool());
        QSet<QQuickItem*> kept;
        // Kept, they are no rows of the list.
        QVERIFY(f.view->findAll(u"orv.result"_s).isEmpty());
        for (QQuickItem* body : f.view->findAll(u"orv.pooledResult"_s)) {
            // Out of the window's scene: made there, or rebound, they ask
            // for no frame of their own.
            QCOMPARE(body->window(), nullptr);
            kept.insert(body);
        }
        QVERIFY(kept.size() >= 3);

        f.show(u"q"_s, {shown(u"a"_s, 2), shown(u"b"_s), shown(u"c"_s)});
        QList<QQuickItem*> bodies = f.bodies();
        for (QQuickItem* body : bodies) {
            QVERIFY(kept.contains(body));
            QCOMPARE(body->window(), f.view->window());
        }
        const QList<QPointer<QQuickItem>> first(bodies.cbegin(), bodies.cend());
        const qreal height = f.scroller()->property("contentHeight").toReal();

        f.show(u"qq"_s, {shown(u"d"_s), shown(u"e"_s, 2), shown(u"f"_s)});
        f.search.setSelected(1);
        bodies = f.bodies();
        QStringList names;
        QStringList values;
        for (QQuickItem* body : bodies) {
            QVERIFY(body && body->isVisible());
            QVERIFY(std::find(first.cbegin(), first.cend(), body) != first.cend());
            names.append(body->findChild<QQuickItem*>(u"orv.defaultRow.title"_s)
                             ->property("text")
                             .toString());
            values.append(body->property("accessibleValue").toString());
        }
        QCOMPARE(names, (QStringList{u"Result d"_s, u"Result e"_s, u"Result f"_s}));
        QCOMPARE(values, (QStringList{u"unselected"_s, u"selected"_s, u"unselected"_s}));
        QList<QQuickItem*> rails = f.view->findAll(u"orv.actionRail"_s);
        rails.removeIf([](const QQuickItem* rail) { return !rail->isVisible(); });
        QCOMPARE(rails.size(), 1);
        QCOMPARE(rails.first()->parentItem(), f.entries().at(1));
        // Three rows and a rail, as before.
        QTRY_COMPARE(f.scroller()->property("contentHeight").toReal(), height);
        f.search.setSelected(0);
        QTRY_VERIFY(f.scroller()->property("contentHeight").toReal() < height);
    }

    // Once the window hides, the list keeps no more bodies than it makes
    // ahead: what a visit kept past those would stay while nothing shows.
    void aHiddenListKeepsOnlyTheBodiesMadeAhead() {
        Fixture f;
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        QTRY_VERIFY(f.view->root()->property("bodiesMadeAhead").toBool());
        f.show(u"q"_s, shownResults(numbered(60)));
        // Every row made, as the selection goes down, then gone: their
        // bodies are kept.
        for (int index = 0; index < 60; index += 5)
            f.search.setSelected(index);
        f.search.setSelected(59);
        QTRY_VERIFY(!f.anyPending());
        f.show(u"qq"_s, {});
        QCOMPARE(f.view->findAll(u"orv.pooledResult"_s).size(), 60);

        f.view->window()->hide();
        QTRY_COMPARE(f.view->findAll(u"orv.pooledResult"_s).size(),
                     Orv::ResultBodyPool::madeAheadPerRenderer);
        // Shown again, a publish draws with those.
        f.view->window()->show();
        f.show(u"q"_s, shownResults(numbered(3)));
        QCOMPARE(f.view->findAll(u"orv.pooledResult"_s).size(),
                 Orv::ResultBodyPool::madeAheadPerRenderer - 3);
    }

    // Once the window hides, the bodies that drew rows go and blank ones are
    // made ahead in their place, while those made ahead and never drawn
    // with stay: kept, bodies made among a visit's rows would hold on to the
    // heap's pages those rows left until the next visit.
    void aHiddenListRenewsTheBodiesThatDrewRows() {
        Fixture f;
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        QTRY_VERIFY(f.view->root()->property("bodiesMadeAhead").toBool());
        const QList<QQuickItem*> ahead = f.view->findAll(u"orv.pooledResult"_s);
        f.show(u"q"_s, shownResults(numbered(3)));
        QList<QPointer<QQuickItem>> drew;
        for (QQuickItem* body : f.bodies())
            drew.append(body);
        QList<QPointer<QQuickItem>> neverDrew;
        for (QQuickItem* body : ahead) {
            if (!drew.contains(body))
                neverDrew.append(body);
        }
        QCOMPARE(neverDrew.size(), ahead.size() - 3);
        // The rows go; their bodies are kept with the others.
        f.show(u"qq"_s, {});
        QCOMPARE(f.view->findAll(u"orv.pooledResult"_s).size(), ahead.size());

        f.view->window()->hide();
        for (const QPointer<QQuickItem>& body : drew)
            QVERIFY(!body);
        for (const QPointer<QQuickItem>& body : neverDrew)
            QVERIFY(body);
        QTRY_COMPARE(f.view->findAll(u"orv.pooledResult"_s).size(),
                     Orv::ResultBodyPool::madeAheadPerRenderer);
        QTRY_VERIFY(f.view->root()->property("bodiesMadeAhead").toBool());
    }

    // A renderer registered to be made ahead has its bodies made once the
    // list has shown its first rows (none while the list only loaded), each
    // given a result again there once, as a visit does to every body it
    // reuses; the first rows of that renderer are drawn with those bodies,
    // and none is made anew.
    void aRenderersBodiesMadeAheadAreReboundThereAndReused() {
        Fixture f;
        f.contributions.registerRenderer(
            u"orvTestRow"_s,
            QUrl::fromLocalFile(qEnvironmentVariable("ORV_SOURCE_DIR") +
                                u"/tests/LauncherViews/ReboundCountingRow.qml"_s),
            /*madeAhead=*/true);
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        QTRY_VERIFY(f.view->root()->property("bodiesMadeAhead").toBool());
        QVERIFY(f.view->findAll(u"test.reboundCountingRow"_s).isEmpty());

        f.show(u"a"_s, {shown(u"a"_s)});
        QTRY_VERIFY(f.view->root()->property("bodiesMadeAhead").toBool());
        const auto rebinds = [](const QList<QQuickItem*>& rows) {
            QList<int> counts;
            for (const QQuickItem* row : rows)
                counts.append(row->property("rebinds").toInt());
            return counts;
        };
        const QList<QQuickItem*> madeAhead = f.view->findAll(u"test.reboundCountingRow"_s);
        QCOMPARE(rebinds(madeAhead), QList<int>(Orv::ResultBodyPool::madeAheadPerRenderer, 1));

        SearchResultList results;
        for (const QString& id : numbered(3)) {
            std::shared_ptr<ShownResult> result = shown(id);
            result->renderer = u"orvTestRow"_s;
            results.append(result);
        }
        f.show(u"q"_s, results);
        QList<QQuickItem*> drawn;
        for (QQuickItem* body : f.bodies()) {
            QVERIFY(body);
            drawn.append(body->findChild<QQuickItem*>(u"test.reboundCountingRow"_s));
            QVERIFY(madeAhead.contains(drawn.last()));
        }
        QCOMPARE(rebinds(drawn), (QList<int>{2, 2, 2}));
        QCOMPARE(f.view->findAll(u"test.reboundCountingRow"_s).size(),
                 Orv::ResultBodyPool::madeAheadPerRenderer);
    }

    // The rail, made in idle time after the list loads, draws the actions
    // registered ahead while no row offers any; a row offering the same
    // finds its chips drawn, and once a row's actions came those ahead are
    // dropped: a later row offering none draws none.
    void theRailDrawsTheActionsAheadUntilARowOffersActions() {
        Fixture f;
        const QList<ResultAction> ahead{
            action(u"ahead.paste"_s, u"Paste"_s, std::nullopt, {}, u"arrow.down.doc"_s),
            action(u"ahead.copy"_s, u"Copy"_s, std::nullopt, {}, u"doc.on.doc"_s)};
        f.contributions.registerActionsAhead(ahead);
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        QTRY_VERIFY(f.view->root()->property("bodiesMadeAhead").toBool());
        const QList<QQuickItem*> rails = f.view->findAll(u"orv.actionRail"_s);
        QCOMPARE(rails.size(), 1);
        QQuickItem* rail = rails.first();
        const auto chips = [rail] { return rail->property("shownActions").value<QJSValue>(); };
        const auto titles = [&chips] {
            QStringList list;
            for (const QVariant& chip : chips().toVariant().toList())
                list.append(chip.toMap().value(u"title"_s).toString());
            return list;
        };
        const QStringList aheadTitles{u"Paste"_s, u"Copy"_s};
        QCOMPARE(titles(), aheadTitles);
        // Their symbols too, though no chip shows.
        QStringList symbols;
        const std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
            if (item->objectName() == u"orv.actionChip.symbol")
                symbols.append(item->property("name").toString());
            for (QQuickItem* child : item->childItems())
                collect(child);
        };
        collect(rail);
        symbols.removeAll(QString());
        symbols.sort();
        QCOMPARE(symbols, (QStringList{u"arrow.down.doc"_s, u"doc.on.doc"_s}));

        auto offering = shown(u"b"_s);
        offering->shownActions = ahead;
        f.show(u"q"_s, {shown(u"a"_s), offering, shown(u"c"_s, 2)});
        f.search.setSelected(0);
        QCOMPARE(titles(), aheadTitles);
        const QJSValue drawnAhead = chips();
        f.search.setSelected(1);
        QVERIFY(rail->isVisible());
        QVERIFY(chips().strictlyEquals(drawnAhead));

        f.search.setSelected(2);
        QCOMPARE(titles(), (QStringList{u"Action 0"_s, u"Action 1"_s}));
        f.search.setSelected(0);
        QCOMPARE(titles(), QStringList());
        f.show(u"qq"_s, {});
        QCOMPARE(titles(), QStringList());
    }

    // A row selected before it was made comes at once, with the rows a
    // view's height above it, and is scrolled to as in a list made at once.
    void aSelectedRowIsMadeAtOnce() {
        Fixture f;
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        f.makeRowsInIdleTime();
        f.show(u"q"_s, shownResults(numbered(60)));
        QVERIFY(Fixture::pending(f.entries().at(45)));
        f.search.setSelected(45);
        const QList<QQuickItem*> entries = f.entries();
        // The row and those a view's height above it; the rows further up
        // wait with their renderer's height.
        const qreal viewHeight = f.scroller()->height();
        for (int index = 0; index <= 45; ++index) {
            if (entries[index]->y() + entries[index]->height() >= entries[45]->y() - viewHeight)
                QVERIFY2(!Fixture::pending(entries[index]), qPrintable(f.idOf(entries[index])));
        }
        QVERIFY(Fixture::pending(entries[25]));

        QTRY_VERIFY(!f.rows().nearViewPending());
        QQuickItem* scroller = f.scroller();
        QQuickItem* row = entries[45];
        const qreal middle = row->mapToItem(scroller->property("contentItem").value<QQuickItem*>(),
                                            QPointF(0, row->height() / 2))
                                 .y();
        QTRY_COMPARE(f.contentY(), middle - scroller->height() / 2);
    }

    void aRowKeepsItsDelegateAcrossAReorderingPublish() {
        Fixture f;
        f.show(u"q"_s, shownResults({u"a"_s, u"b"_s, u"c"_s, u"d"_s}));
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        QHash<QString, QPointer<QQuickItem>> before;
        for (QQuickItem* entry : f.entries())
            before.insert(f.idOf(entry), entry);
        // The row under the wrapper keeps what was set on it.
        QQuickItem* renderer = before[u"c"_s]->findChild<QQuickItem*>(u"orv.result"_s);
        QVERIFY(renderer);
        renderer->setProperty("kept", u"state"_s);

        f.show(u"qq"_s, shownResults({u"d"_s, u"c"_s, u"a"_s, u"b"_s}));
        const QList<QQuickItem*> after = f.entries();
        QCOMPARE(after.size(), 4);
        QStringList order;
        for (QQuickItem* entry : after) {
            order.append(f.idOf(entry));
            QCOMPARE(entry, before.value(f.idOf(entry)).data());
        }
        QCOMPARE(order, (QStringList{u"d"_s, u"c"_s, u"a"_s, u"b"_s}));
        QCOMPARE(renderer->property("kept").toString(), u"state"_s);
        // Laid out in the new order.
        QTRY_VERIFY(after[0]->y() < after[1]->y() && after[1]->y() < after[2]->y() &&
                    after[2]->y() < after[3]->y());
    }

    // Each publish adds, removes and moves places as the rows did: the
    // places stand in the rows' order, one under the other, each its own
    // row's for as long as the row stays.
    void placesFollowEachPublish_data() {
        QTest::addColumn<QList<QStringList>>("publishes");
        QTest::newRow("rows added between")
            << QList<QStringList>{{u"a"_s, u"d"_s}, {u"a"_s, u"b"_s, u"c"_s, u"d"_s}};
        QTest::newRow("rows removed between")
            << QList<QStringList>{{u"a"_s, u"b"_s, u"c"_s, u"d"_s}, {u"a"_s, u"d"_s}};
        QTest::newRow("the first row moved last") << QList<QStringList>{
            {u"a"_s, u"b"_s, u"c"_s, u"d"_s}, {u"b"_s, u"c"_s, u"d"_s, u"a"_s}};
        QTest::newRow("the last row moved first") << QList<QStringList>{
            {u"a"_s, u"b"_s, u"c"_s, u"d"_s}, {u"d"_s, u"a"_s, u"b"_s, u"c"_s}};
        QTest::newRow("reversed") << QList<QStringList>{{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s},
                                                        {u"e"_s, u"d"_s, u"c"_s, u"b"_s, u"a"_s}};
        QTest::newRow("moved, added and removed at once") << QList<QStringList>{
            {u"a"_s, u"b"_s, u"c"_s}, {u"c"_s, u"x"_s, u"a"_s}, {u"y"_s, u"a"_s, u"c"_s, u"z"_s}};
        QTest::newRow("all new, then none")
            << QList<QStringList>{{u"a"_s, u"b"_s}, {u"c"_s, u"d"_s, u"e"_s}, {}};
    }
    void placesFollowEachPublish() {
        QFETCH(QList<QStringList>, publishes);
        Fixture f;
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        // The places from the top down.
        const auto placesDown = [&f] {
            QList<QQuickItem*> places = f.view->findAll(u"orv.resultList.entry"_s);
            std::sort(places.begin(), places.end(),
                      [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
            return places;
        };
        QHash<QString, QPointer<QQuickItem>> placeOf;
        QString query;
        for (const QStringList& ids : publishes) {
            query += u"q"_s;
            f.show(query, shownResults(ids));
            QTRY_COMPARE(f.view->findAll(u"orv.resultList.entry"_s).size(), ids.size());
            QTRY_VERIFY(!f.anyPending());
            const QList<QQuickItem*> places = placesDown();
            QStringList order;
            qreal below = 6; // the column's top padding
            for (QQuickItem* place : places) {
                order.append(f.idOf(place));
                QCOMPARE(place->property("index").toInt(), order.size() - 1);
                QCOMPARE(place->y(), below);
                QVERIFY(place->height() > 0);
                below = place->y() + place->height() + 2;
            }
            QCOMPARE(order, ids);
            for (QQuickItem* place : places) {
                const QString id = f.idOf(place);
                if (placeOf.contains(id))
                    QCOMPARE(place, placeOf.value(id).data());
                placeOf.insert(id, place);
            }
            for (auto it = placeOf.begin(); it != placeOf.end();)
                it = ids.contains(it.key()) ? std::next(it) : placeOf.erase(it);
        }
    }

    // A publish that removes rows and inserts as many gives the new rows
    // the items of the rows gone, and each draws its row exactly as a new
    // item would: its place, heights (the waiting height of its renderer
    // too), selection, rail and what its body is given.
    void aRowGivenTheItemOfARowGoneDrawsAsANewOne_data() {
        QTest::addColumn<bool>("sizedBefore");
        QTest::addColumn<bool>("sizedAfter");
        QTest::addColumn<int>("selectedBefore");
        QTest::addColumn<int>("selectedAfter");
        QTest::newRow("sized rows, then default ones") << true << false << 1 << 0;
        QTest::newRow("default rows, then sized ones") << false << true << 0 << 2;
        QTest::newRow("the selection moves down") << false << false << 0 << 3;
        QTest::newRow("the selection moves up") << true << true << 3 << 1;
    }
    void aRowGivenTheItemOfARowGoneDrawsAsANewOne() {
        QFETCH(bool, sizedBefore);
        QFETCH(bool, sizedAfter);
        QFETCH(int, selectedBefore);
        QFETCH(int, selectedAfter);
        // More rows than show; every other one has actions, and sized ones
        // are of three heights.
        const auto list = [](const QString& prefix, bool sized) {
            SearchResultList results;
            for (int index = 0; index < 18; ++index) {
                auto result = shown(prefix + QString::number(index), index % 2 ? 0 : 2);
                if (sized) {
                    result->renderer = u"orvTestRow"_s;
                    result->shownRowData = QVariantMap{{u"height"_s, 30 + 10 * (index % 3)}};
                }
                results.append(result);
            }
            return results;
        };
        const auto load = [](Fixture& f) {
            f.contributions.registerRenderer(
                u"orvTestRow"_s, QUrl::fromLocalFile(qEnvironmentVariable("ORV_SOURCE_DIR") +
                                                     u"/tests/LauncherViews/SizedRow.qml"_s));
            return f.load();
        };
        // What each row draws, top down.
        const auto drawn = [](Fixture& f) {
            // Laid out as before the next frame.
            QMetaObject::invokeMethod(f.entries().first()->parentItem(), "forceLayout");
            QStringList rows;
            for (QQuickItem* entry : f.entries()) {
                QString row;
                QDebug(&row) << entry->property("index").toInt() << f.idOf(entry)
                             << entry->property("rendererUrl").toUrl()
                             << entry->property("selected").toBool()
                             << entry->property("showsRail").toBool()
                             << bool(entry->property("rail").value<QQuickItem*>())
                             << entry->property("waitingHeight").toReal()
                             << entry->property("bodyHeight").toReal() << entry->position()
                             << entry->size() << entry->isVisible() << Fixture::pending(entry)
                             << (entry->parentItem() == f.entries().first()->parentItem());
                if (auto* body = entry->property("body").value<QQuickItem*>()) {
                    QDebug(&row) << body->property("result").toMap().value(u"id"_s).toString()
                                 << body->property("selected").toBool()
                                 << body->property("rendererUrl").toUrl()
                                 << body->property("pendingHeight").toReal() << body->width()
                                 << body->isVisible();
                }
                rows.append(row);
            }
            return rows;
        };

        // The list loaded, and the rows before drawn.
        const auto start = [&](Fixture& f) {
            QVERIFY2(load(f), qPrintable(f.view->errors()));
            QTRY_VERIFY(f.view->root()->property("bodiesMadeAhead").toBool());
            f.show(u"q"_s, list(u"b"_s, sizedBefore));
            f.search.setSelected(selectedBefore);
            QTRY_VERIFY(!f.rows().nearViewPending());
        };
        // The rows after drawn.
        const auto publishAfter = [&](Fixture& f) {
            f.show(u"qq"_s, list(u"a"_s, sizedAfter));
            f.search.setSelected(selectedAfter);
            QTRY_VERIFY(!f.rows().nearViewPending());
        };

        Fixture reused;
        start(reused);
        QVERIFY(!QTest::currentTestFailed());
        const QList<QQuickItem*> before = reused.entries();
        publishAfter(reused);
        QVERIFY(!QTest::currentTestFailed());
        const QList<QQuickItem*> after = reused.entries();
        QCOMPARE(after.size(), before.size());
        for (QQuickItem* entry : after)
            QVERIFY2(before.contains(entry), qPrintable(reused.idOf(entry)));

        // The same rows drawn by new items, after the same first rows, so
        // the renderers' heights known are the same: those rows' items go
        // as the window hides.
        Fixture made;
        start(made);
        QVERIFY(!QTest::currentTestFailed());
        const QPointer<QQuickItem> first = made.entries().first();
        made.show(u"qq"_s, {});
        made.view->window()->hide();
        QVERIFY(!first);
        made.view->window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(made.view->window()));
        publishAfter(made);
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(drawn(reused), drawn(made));
    }

    // The item of a row gone shows no row while it waits for the next, and
    // goes as the window hides: a long list left for a short one keeps no
    // items for its rows once the panel is away.
    void theItemOfARowGoneShowsNoRowAndGoesLater() {
        Fixture f;
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        f.show(u"q"_s, {shown(u"a"_s, 2), shown(u"b"_s)});
        f.search.setSelected(0);
        QTRY_VERIFY(!f.anyPending());
        QPointer<QQuickItem> gone = f.entries().first();
        QVERIFY(gone->property("rail").value<QQuickItem*>());

        f.show(u"qq"_s, {shown(u"b"_s)});
        QCOMPARE(f.entries().size(), 1);
        QVERIFY(gone);
        QCOMPARE(gone->property("index").toInt(), -1);
        QCOMPARE(f.idOf(gone), QString());
        QVERIFY(!gone->property("result").isValid());
        QCOMPARE(gone->property("rendererUrl").toUrl(), QUrl());
        QVERIFY(!gone->property("selected").toBool());
        QVERIFY(!gone->property("showsRail").toBool());
        QVERIFY(!gone->property("body").value<QQuickItem*>());
        QVERIFY(!gone->property("rail").value<QQuickItem*>());
        QCOMPARE(gone->height(), 0);
        QVERIFY(!gone->isVisible());
        QVERIFY(!gone->parentItem());
        QVERIFY(!gone->window());
        // The rail waits for the next row that shows it.
        f.show(u"q"_s, {shown(u"c"_s, 2), shown(u"b"_s)});
        f.search.setSelected(0);
        QTRY_VERIFY(f.entries().first()->property("rail").value<QQuickItem*>());
        f.show(u"qq"_s, {shown(u"b"_s)});
        QVERIFY(gone);

        f.view->window()->hide();
        QVERIFY(!gone);
        QCOMPARE(f.entries().size(), 1);
    }

    void onlyTheSelectedRowSaysSelected_data() {
        QTest::addColumn<int>("selected");
        QTest::newRow("first") << 0;
        QTest::newRow("third") << 2;
        QTest::newRow("out of range") << 7;
    }
    void onlyTheSelectedRowSaysSelected() {
        QFETCH(int, selected);
        Fixture f;
        f.show(u"q"_s, shownResults(numbered(4)));
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        f.search.setSelected(selected);
        QStringList values;
        for (QQuickItem* entry : f.entries()) {
            auto* row = entry->findChild<QQuickItem*>(u"orv.result"_s);
            QVERIFY(row);
            values.append(row->property("accessibleValue").toString());
        }
        QStringList expected(4, u"unselected"_s);
        if (selected < 4)
            expected[selected] = u"selected"_s;
        QCOMPARE(values, expected);
    }

    // A row's body and rail are as wide as its entry, through a change of
    // the list's width, and a row's body is told its new selection.
    void bodiesAndTheRailFollowTheirRow() {
        Fixture f;
        f.show(u"q"_s, {shown(u"a"_s, 2), shown(u"b"_s, 2), shown(u"c"_s)});
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        f.search.setSelected(1);
        const auto check = [&f] {
            for (QQuickItem* entry : f.entries()) {
                auto* body = entry->property("body").value<QQuickItem*>();
                QVERIFY(body);
                QCOMPARE(body->width(), entry->width());
                QCOMPARE(body->property("selected").toBool(), entry->property("selected").toBool());
                if (auto* rail = entry->property("rail").value<QQuickItem*>())
                    QCOMPARE(rail->width(), entry->width());
            }
        };
        QVERIFY(f.entries().at(1)->property("rail").value<QQuickItem*>());
        check();
        if (QTest::currentTestFailed())
            return;
        const qreal before = f.entries().first()->width();
        f.view->root()->setWidth(500);
        QCOMPARE_LT(f.entries().first()->width(), before);
        check();
        if (QTest::currentTestFailed())
            return;
        f.search.setSelected(0);
        QVERIFY(f.entries().at(0)->property("selected").toBool());
        check();
    }

    // A row far from the view that a publish gives another renderer waits
    // with that renderer's height, as the rows below it are placed by it.
    void aRowGivenAnotherRendererWaitsWithItsHeight() {
        Fixture f;
        f.contributions.registerRenderer(
            u"orvTestRow"_s, QUrl::fromLocalFile(qEnvironmentVariable("ORV_SOURCE_DIR") +
                                                 u"/tests/LauncherViews/SizedRow.qml"_s));
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        const auto list = [](bool farRowSized) {
            SearchResultList results = shownResults(numbered(300));
            for (const int index : {0, 250}) {
                if (index == 250 && !farRowSized)
                    continue;
                auto sized = shown(u"r"_s + QString::number(index));
                sized->renderer = u"orvTestRow"_s;
                sized->shownRowData = QVariantMap{{u"height"_s, 77}};
                results[index] = sized;
            }
            return results;
        };
        f.show(u"q"_s, list(false));
        QTRY_VERIFY(!f.rows().nearViewPending());
        QCOMPARE(f.entries().first()->height(), 77);
        QQuickItem* far = f.entries().at(250);
        QVERIFY(Fixture::pending(far));
        const qreal usual = far->property("waitingHeight").toReal();
        QVERIFY(usual != 77);

        f.show(u"qu"_s, list(true));
        QCOMPARE(f.entries().at(250), far);
        QVERIFY(Fixture::pending(far));
        QCOMPARE(far->property("waitingHeight").toReal(), 77);
        QTRY_COMPARE(f.entries().at(251)->y(), far->y() + 77 + 2);
    }

    // Rows 0, 1 and 2 have 2, 0 and 5 actions.
    void theRailFollowsTheSelectedRowWithActions_data() {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("chips");
        QTest::addColumn<bool>("more");
        QTest::newRow("two actions") << 0 << 2 << false;
        QTest::newRow("no actions") << 1 << 0 << false;
        QTest::newRow("five actions") << 2 << 4 << true;
    }
    void theRailFollowsTheSelectedRowWithActions() {
        QFETCH(int, selected);
        QFETCH(int, chips);
        QFETCH(bool, more);
        Fixture f;
        f.show(u"q"_s, {shown(u"a"_s, 2), shown(u"b"_s, 0), shown(u"c"_s, 5)});
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        f.search.setSelected(selected);
        QList<QQuickItem*> rails;
        for (QQuickItem* entry : f.entries()) {
            auto* rail = entry->findChild<QQuickItem*>(u"orv.actionRail"_s);
            if (rail && rail->isVisible()) {
                QCOMPARE(entry->property("index").toInt(), selected);
                rails.append(rail);
            }
        }
        QCOMPARE(rails.size(), chips > 0 ? 1 : 0);
        if (rails.isEmpty())
            return;
        const QList<QQuickItem*> shownChips = f.view->findAll(u"orv.actionRail.chip"_s);
        QCOMPARE(std::count_if(shownChips.cbegin(), shownChips.cend(),
                               [](const QQuickItem* chip) { return chip->isVisible(); }),
                 chips);
        QCOMPARE(rails.first()->findChild<QQuickItem*>(u"orv.actionRail.more"_s)->isVisible(),
                 more);
        // Under the row, inside its entry.
        auto* body = f.entries().at(selected)->findChild<QQuickItem*>(u"orv.result"_s);
        QTRY_VERIFY(rails.first()->mapToItem(body, QPointF(0, 0)).y() >= body->height());
    }

    // The rail shows the selected row's own actions, or none, wherever it
    // was before: across rows of other kinds, renderers and providers, a new
    // selection, a list emptied (the panel hidden) and other rows published
    // later, with as many actions as the row before or fewer or more.
    void theRailShowsTheSelectedRowsOwnActions() {
        Fixture f;
        f.contributions.registerRenderer(
            u"orvTestRow"_s, QUrl::fromLocalFile(qEnvironmentVariable("ORV_SOURCE_DIR") +
                                                 u"/tests/LauncherViews/SizedRow.qml"_s));
        // A second provider asked at once, as the root search asks the
        // first tiers.
        const std::shared_ptr<ManualProvider> files = f.addProvider(u"orv.quicklinks"_s, 30);
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        const auto row = [](const QString& id, const QStringList& titles,
                            std::optional<QString> renderer = std::nullopt) {
            auto result = std::make_shared<ShownResult>(id);
            result->renderer = std::move(renderer);
            result->shownRowData = QVariantMap{{u"height"_s, 40}};
            for (const QString& title : titles)
                result->shownActions.append(action(id + u'.' + title, title));
            return result;
        };
        const auto show = [&](const QString& text, SearchResultList apps, SearchResultList found) {
            f.model.setQuery(text);
            f.model.scheduleSearch();
            drainEventLoop();
            f.apps->answer(std::move(apps));
            files->answer(std::move(found));
            drainEventLoop();
        };
        // The titles of the chips the rail shows, left to right; "-" when no
        // rail shows.
        const auto chips = [&f]() -> QStringList {
            QList<QQuickItem*> shown = f.view->findAll(u"orv.actionRail.chip"_s);
            shown.removeIf([](const QQuickItem* chip) { return !chip->isVisible(); });
            if (shown.isEmpty())
                return {u"-"_s};
            std::sort(shown.begin(), shown.end(),
                      [](QQuickItem* a, QQuickItem* b) { return a->x() < b->x(); });
            QStringList titles;
            // The chip's title label, looked for among the items it draws.
            const std::function<QString(QQuickItem*)> title = [&title](QQuickItem* item) {
                if (item->objectName() == u"orv.actionChip.title")
                    return item->property("text").toString();
                for (QQuickItem* child : item->childItems()) {
                    if (const QString found = title(child); !found.isNull())
                        return found;
                }
                return QString();
            };
            for (QQuickItem* chip : shown)
                titles << title(chip);
            return titles;
        };
        const QStringList folderActions{u"Open"_s, u"Show in Files"_s, u"Copy Path"_s};
        const QStringList appActions{u"Launch"_s, u"Show in Files"_s, u"Quit"_s};
        const QStringList textActions{u"Paste"_s, u"Copy"_s, u"Pin"_s, u"Delete"_s};
        const QStringList pinnedActions{u"Paste"_s, u"Copy"_s, u"Unpin"_s, u"Delete"_s};

        // The second provider's rows come first.
        show(u"documents"_s, {row(u"app"_s, appActions)}, {row(u"folder"_s, folderActions)});
        QCOMPARE(chips(), folderActions);
        f.search.setSelected(1);
        QCOMPARE(chips(), appActions);
        f.search.setSelected(0);
        QCOMPARE(chips(), folderActions);

        // Nothing found: no rows. Later another query's rows.
        show(u"zz"_s, {}, {});
        QCOMPARE(chips(), QStringList{u"-"_s});
        show(u"clip"_s, {row(u"mode"_s, {})}, {});
        QCOMPARE(chips(), QStringList{u"-"_s});
        show(u"clip "_s,
             {row(u"text1"_s, textActions, u"orvTestRow"_s),
              row(u"text2"_s, pinnedActions, u"orvTestRow"_s)},
             {row(u"folder"_s, folderActions)});
        QCOMPARE(chips(), folderActions);
        f.search.setSelected(1);
        QCOMPARE(chips(), textActions);
        f.search.setSelected(2);
        QCOMPARE(chips(), pinnedActions);
        f.search.setSelected(0);
        QCOMPARE(chips(), folderActions);
        f.search.setSelected(1);
        QCOMPARE(chips(), textActions);
        // Rows of the same kind and as many actions, other titles.
        show(u"clip a"_s, {row(u"text3"_s, pinnedActions, u"orvTestRow"_s)}, {});
        QCOMPARE(chips(), pinnedActions);
        show(u"documents"_s, {row(u"app"_s, appActions)}, {});
        QCOMPARE(chips(), appActions);
    }

    // The list has one rail and moves it to the row that shows it: neither
    // a new selection nor a publish makes another, and it outlives a row
    // that goes while it has it.
    void oneRailMovesFromRowToRow() {
        Fixture f;
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        const auto shownRail = [&f]() -> QQuickItem* {
            QList<QQuickItem*> rails = f.view->findAll(u"orv.actionRail"_s);
            rails.removeIf([](const QQuickItem* rail) { return !rail->isVisible(); });
            return rails.size() == 1 ? rails.first() : nullptr;
        };
        f.show(u"q"_s, {shown(u"a"_s, 2), shown(u"b"_s, 3), shown(u"c"_s)});
        const QPointer<QQuickItem> rail = shownRail();
        QVERIFY(rail);
        QCOMPARE(rail->parentItem(), f.entries().at(0));

        f.search.setSelected(1);
        QCOMPARE(shownRail(), rail.get());
        QCOMPARE(rail->parentItem(), f.entries().at(1));
        QCOMPARE(f.entries().at(0)->property("rail").value<QQuickItem*>(), nullptr);

        // The row with the rail goes; the first row, selected, shows it.
        f.show(u"qq"_s, {shown(u"a"_s, 2), shown(u"c"_s)});
        drainEventLoop();
        QVERIFY(rail);
        QCOMPARE(shownRail(), rail.get());
        QCOMPARE(rail->parentItem(), f.entries().at(0));

        // No row with actions: the rail waits, hidden.
        f.show(u"qqq"_s, {shown(u"c"_s)});
        drainEventLoop();
        QVERIFY(rail);
        QCOMPARE(shownRail(), nullptr);
        f.show(u"qqqq"_s, {shown(u"d"_s, 1)});
        QCOMPARE(shownRail(), rail.get());
    }

    // A row that stays gets a fresh result at every publish; one that draws
    // as before is not given it again, one that changed is.
    void aStayingRowIsGivenOnlyAResultThatDrawsOtherwise() {
        Fixture f;
        f.show(u"q"_s, {shown(u"a"_s), shown(u"b"_s)});
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        QQuickItem* entry = f.entries().at(1);
        QSignalSpy given(entry, SIGNAL(resultChanged()));
        f.show(u"qq"_s, {shown(u"a"_s), shown(u"b"_s)});
        QCOMPARE(given.size(), 0);

        auto renamed = std::make_shared<ShownResult>(u"b"_s, u"Renamed"_s);
        f.show(u"qqq"_s, {shown(u"a"_s), renamed});
        QCOMPARE(f.entries().at(1), entry);
        QCOMPARE(given.size(), 1);
        QTRY_COMPARE(f.bodies()
                         .at(1)
                         ->findChild<QQuickItem*>(u"orv.defaultRow.title"_s)
                         ->property("text")
                         .toString(),
                     u"Renamed"_s);
    }

    void aClickSelectsAndRunsTheRow_data() {
        QTest::addColumn<int>("selectedBefore");
        QTest::addColumn<int>("clicked");
        QTest::addColumn<int>("selectionChanges");
        QTest::newRow("an unselected row") << 0 << 2 << 1;
        QTest::newRow("the selected row") << 1 << 1 << 0;
    }
    void aClickSelectsAndRunsTheRow() {
        QFETCH(int, selectedBefore);
        QFETCH(int, clicked);
        QFETCH(int, selectionChanges);
        Fixture f;
        f.show(u"q"_s, shownResults(numbered(4)));
        f.search.setSelected(selectedBefore);
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        QSignalSpy selections(&f.search, &LauncherSearch::selectedChanged);
        QSignalSpy finished(&f.search, &LauncherSearch::finished);
        auto* row = f.entries().at(clicked)->findChild<QQuickItem*>(u"orv.result"_s);
        clickItem(*f.view, row);
        drainEventLoop();
        QCOMPARE(selections.size(), selectionChanges);
        QCOMPARE(f.search.selected(), clicked);
        QCOMPARE(f.command->runs.size(), 1);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().at(0).toBool(), true);
    }

    // The selected row is published again with the same chips, whose
    // second action now runs another command: a chip runs the action its
    // row has now.
    void aRailChipRunsItsAction_data() {
        QTest::addColumn<int>("publishes");
        QTest::newRow("as first published") << 1;
        QTest::newRow("published again, same chips") << 2;
    }
    void aRailChipRunsItsAction() {
        QFETCH(int, publishes);
        Fixture f;
        QList<std::shared_ptr<RecordingCommand>> copies;
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        for (int publish = 0; publish < publishes; ++publish) {
            auto result = std::make_shared<ShownResult>(u"a"_s, u"Result"_s);
            ResultAction copy = action(u"copy"_s, u"Copy"_s);
            copy.invocation = {CommandID(u"a.copy"_s + QString::number(publish)), std::nullopt};
            result->shownActions = {action(u"open"_s, u"Open"_s), copy};
            copies.append(std::make_shared<RecordingCommand>(copy.invocation.id));
            f.commands.registerCommand(copies.last());
            f.show(u"q"_s + QString::number(publish), {result});
        }
        QSignalSpy finished(&f.search, &LauncherSearch::finished);
        QList<QQuickItem*> chips = f.view->findAll(u"orv.actionRail.chip"_s);
        chips.removeIf([](const QQuickItem* chip) { return !chip->isVisible(); });
        QCOMPARE(chips.size(), 2);
        clickItem(*f.view, chips.at(1));
        drainEventLoop();
        for (int publish = 0; publish < publishes; ++publish)
            QCOMPARE(copies.at(publish)->runs.size(), publish == publishes - 1 ? 1 : 0);
        QCOMPARE(f.command->runs.size(), 0);
        QCOMPARE(finished.size(), 1);
    }

    // The pointer rests over the list while publishes change every row
    // under it (the rail goes and comes back): nothing in the rows answers
    // the pointer, so no row takes hover and the frames that move them hand
    // none of them a hover event, whatever the pointer rests on and
    // whichever renderer draws the rows; the scroll bar, which shows while
    // hovered, still answers it.
    void aStillPointerHoversOnlyWhatAnswersIt_data() {
        QTest::addColumn<QString>("renderer");
        QTest::addColumn<QVariantMap>("rowData");
        QTest::addColumn<QString>("under");
        const QVariantMap none;
        QTest::newRow("a chip of the rail") << QString() << none << u"orv.actionRail.chip"_s;
        QTest::newRow("a row's title") << QString() << none << u"orv.defaultRow.title"_s;
        QTest::newRow("the scroll bar") << QString() << none << u"orv.resultList.scrollBar"_s;
        QTest::newRow("mode entry rows") << u"qrc:/qt/qml/Orv/ViewKit/ModeEntryRow.qml"_s
                                         << QVariantMap{{u"kind"_s, u"modeEntry"_s},
                                                        {u"title"_s, u"Mode"_s},
                                                        {u"hint"_s, u"Tab"_s},
                                                        {u"verticalPadding"_s, 6},
                                                        {u"outlinedSelection"_s, false}}
                                         << u"orv.modeEntryRow"_s;
        QTest::newRow("load-more rows")
            << u"qrc:/qt/qml/Orv/ViewKit/LoadMoreRow.qml"_s
            << QVariantMap{{u"kind"_s, u"loadMore"_s}, {u"label"_s, u"More"_s}}
            << u"orv.loadMoreRow"_s;
    }
    void aStillPointerHoversOnlyWhatAnswersIt() {
        QFETCH(QString, renderer);
        QFETCH(QVariantMap, rowData);
        QFETCH(QString, under);
        const ScopedHoverEffects hoverEffects;
        Fixture f;
        if (!renderer.isEmpty())
            f.contributions.registerRenderer(u"orvTestRow"_s, QUrl(renderer));
        const auto results = [&](const QString& prefix, int actions) {
            SearchResultList list;
            for (const QString& id : numbered(40)) {
                const std::shared_ptr<ShownResult> result = shown(prefix + id, actions);
                if (!renderer.isEmpty()) {
                    result->renderer = u"orvTestRow"_s;
                    result->shownRowData = rowData;
                }
                list.append(result);
            }
            return list;
        };
        f.show(u"q"_s, results(u"a"_s, 3));
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        const auto firstShown = [&f](const QString& name) -> QQuickItem* {
            for (QQuickItem* item : f.view->findAll(name)) {
                if (item->isVisible())
                    return item;
            }
            return nullptr;
        };
        QTRY_VERIFY(firstShown(u"orv.actionRail.chip"_s));
        QQuickItem* target = firstShown(under);
        QVERIFY(target);
        auto* scrollBar = f.view->find(u"orv.resultList.scrollBar"_s);
        auto* content = f.scroller()->property("contentItem").value<QQuickItem*>();
        QVERIFY(scrollBar && content);
        QVERIFY(scrollBar->isVisible());

        QTest::mouseMove(
            f.view->window(),
            target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
        const bool onScrollBar = target == scrollBar;
        QTRY_COMPARE(scrollBar->property("hovered").toBool(), onScrollBar);
        HoverEventCounter counter(content);
        QSignalSpy frames(f.view->window(), &QQuickWindow::frameSwapped);
        for (int publish = 1; publish <= 4; ++publish) {
            const int before = int(frames.size());
            // Every other publish without actions: the rail goes and comes.
            f.show(u"q"_s + QString::number(publish),
                   results(u"p"_s + QString::number(publish), publish % 2 == 0 ? 3 : 0));
            QTRY_VERIFY(frames.size() > before);
            QCOMPARE(hoverTakers(content), QStringList());
        }
        QVERIFY(firstShown(u"orv.actionRail.chip"_s));
        QCOMPARE(counter.received, QStringList());
        QCOMPARE(scrollBar->property("hovered").toBool(), onScrollBar);
    }
};

ORV_GUI_TEST_MAIN(ResultListTest)
#include "tst_ResultList.moc"
