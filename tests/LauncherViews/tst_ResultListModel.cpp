// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Search/DefaultRowData.h"
#include "LauncherViews/ResultEntry.h"
#include "LauncherViews/ResultListModel.h"
#include "OrvTest.h"
#include "QmlViewFixture.h"
#include "RowFakes.h"
#include "SearchFakes.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QSignalSpy>

// Checks that a list model shown by QML turns each published set of search results into the
// smallest row changes. A test shows a list of results through the search harness, which reaches
// the row model built on the harness's model and contributions; signal spies and role reads then
// tell what a view would have seen. Result objects have shared ownership, so a test chooses
// whether a later publish carries the same objects or fresh ones with equal ids, and the expected
// signals depend on that choice. Later tests cover how results are compared for drawing, what the
// roles return, and a real ListView delegate.
Q_IMPORT_QML_PLUGIN(Orv_LauncherViewsPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)

using namespace Orv;
using namespace Orv::Testing;
using namespace Qt::StringLiterals;

namespace {

// Fresh results with these ids, titled "<id> #<publish>" so a test can tell
// which publish a row shows.
SearchResultList published(const QStringList& ids, int publish) {
    // Every call makes new objects, so two calls with the same ids never share a result.
    // published({a}, 1) holds one result with id "a" and title "a #1".
    SearchResultList list;
    for (const QString& id : ids)
        list.append(std::make_shared<ShownResult>(id, id + u" #"_s + QString::number(publish)));
    return list;
}

// Reads through index() and data() as a view does, so the tests compare what the row model exposes
// and not the search model's own list.
QStringList rowIds(const ResultListModel& rows) {
    QStringList ids;
    for (int row = 0; row < rows.rowCount(); ++row)
        ids.append(rows.index(row).data(ResultListModel::IdRole).toString());
    return ids;
}

QStringList rowTitles(const ResultListModel& rows) {
    QStringList titles;
    for (int row = 0; row < rows.rowCount(); ++row)
        titles.append(rows.index(row).data(ResultListModel::TitleRole).toString());
    return titles;
}

// Each id with how many of it come before it: what keeps a row across
// publishes.
QStringList rowKeys(const QStringList& ids) {
    // A repeated id gets a rising number, since seen[id] starts at 0 and is raised after use: a,
    // a, b gives a/0, a/1, b/0.
    QStringList keys;
    QHash<QString, int> seen;
    for (const QString& id : ids)
        keys.append(id + u"/"_s + QString::number(seen[id]++));
    return keys;
}

} // namespace

class ResultListModelTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each case is a sequence of lists published one after another to one row model, so every list
    // but the first is judged against the rows left by the one before.
    void publishes_data() {
        QTest::addColumn<QList<QStringList>>("lists");
        QTest::newRow("additions") << QList<QStringList>{
            {u"a"_s}, {u"a"_s, u"b"_s}, {u"z"_s, u"a"_s, u"m"_s, u"b"_s, u"c"_s}};
        QTest::newRow("removals") << QList<QStringList>{
            {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}, {u"a"_s, u"c"_s, u"e"_s}, {u"c"_s}};
        QTest::newRow("reorders") << QList<QStringList>{{u"a"_s, u"b"_s, u"c"_s, u"d"_s},
                                                        {u"d"_s, u"c"_s, u"b"_s, u"a"_s},
                                                        {u"b"_s, u"d"_s, u"a"_s, u"c"_s}};
        QTest::newRow("everything at once") << QList<QStringList>{
            {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}, {u"x"_s, u"e"_s, u"c"_s, u"y"_s, u"a"_s}};
        // Going from a, a, b to b, a keeps b/0 and a/0 and drops a/1. The last list, a, b, a, a,
        // then keeps a/0 and b/0 and adds a/1 and a/2.
        QTest::newRow("duplicate ids") << QList<QStringList>{
            {u"a"_s, u"a"_s, u"b"_s}, {u"b"_s, u"a"_s}, {u"a"_s, u"b"_s, u"a"_s, u"a"_s}};
        QTest::newRow("to and from empty")
            << QList<QStringList>{{u"a"_s, u"b"_s}, {}, {u"b"_s, u"c"_s}, {}};
    }
    void publishes() {
        QFETCH(QList<QStringList>, lists);
        AppsSearchHarness h;
        ResultListModel rows(h.model, h.contributions);
        // Listens to the model's signals and fails the running test when a signal and the row
        // count or indexes disagree, which covers the steps between publishes that the comparisons
        // below can't see.
        QAbstractItemModelTester tester(&rows,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(&rows, &QAbstractItemModel::modelAboutToBeReset);
        QSignalSpy layouts(&rows, &QAbstractItemModel::layoutAboutToBeChanged);
        QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
        QStringList before;
        for (int publish = 0; publish < lists.size(); ++publish) {
            // Only this publish's changes may count towards notified. The reset and layout spies
            // are not cleared, so their zero holds for the whole sequence.
            changed.clear();
            h.show(u"q"_s + QString::number(publish), published(lists[publish], publish));
            QCOMPARE(idsOf(h.model.results()), lists[publish]);
            QCOMPARE(rowIds(rows), lists[publish]);
            // Rows that stayed show the new publish's results.
            for (const QString& title : rowTitles(rows))
                QVERIFY2(title.endsWith(u" #"_s + QString::number(publish)), qPrintable(title));
            // and say so; new rows were made with theirs and are not read again.
            const QStringList keys = rowKeys(lists[publish]);
            // One flag per row of the new list, raised when a change covering the whole row
            // reaches it.
            QList<bool> notified(keys.size(), false);
            // The arguments of dataChanged are the first index, the last index and the roles; an
            // empty role list means that everything in the row may have changed.
            for (const QList<QVariant>& change : changed) {
                // (The selection's own changes name their role.)
                if (!change[2].value<QList<int>>().isEmpty())
                    continue;
                // The range includes its last row. A QModelIndex keeps the row it had when the
                // signal was sent, so using it here relies on changes being announced at the rows'
                // final positions.
                for (int row = change[0].toModelIndex().row();
                     row <= change[1].toModelIndex().row(); ++row)
                    notified[row] = true;
            }
            // Checks both directions: a staying row must be announced and a new one must not. From
            // a, b, c, d, e to x, e, c, y, a, rows 1, 2 and 4 are announced and rows 0 and 3 are
            // not. On the first publish before is empty, so no row may be.
            for (qsizetype row = 0; row < keys.size(); ++row)
                QVERIFY2(notified[row] == rowKeys(before).contains(keys[row]),
                         qPrintable(keys[row]));
            before = lists[publish];
            // A reset or a layout change would also end in the right ids, but would not tell a
            // view row by row what was inserted, removed or moved.
            QCOMPARE(resets.size(), 0);
            QCOMPARE(layouts.size(), 0);
        }
    }

    // A provider that keeps its rows between keystrokes publishes the same
    // result objects again, filtered: the rows that stay, moved or not,
    // are not read again.
    void keptResultsAreNotReadAgain() {
        AppsSearchHarness h;
        ResultListModel rows(h.model, h.contributions);
        QAbstractItemModelTester tester(&rows,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Holding the list keeps the same objects at hand, so the later publishes can pass them
        // again instead of equal copies.
        const SearchResultList kept = published({u"a"_s, u"b"_s, u"c"_s, u"d"_s}, 0);
        h.show(u"q"_s, kept);
        // Created after the first publish, so it records only what the following two cause.
        QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
        h.show(u"qu"_s, SearchResultList{kept[3], kept[1], kept[0]});
        QCOMPARE(rowIds(rows), (QStringList{u"d"_s, u"b"_s, u"a"_s}));
        for (const QList<QVariant>& change : changed)
            QVERIFY2(!change[2].value<QList<int>>().isEmpty(), "a kept row was announced changed");
        // A fresh object for a row that stays is announced.
        const SearchResultList fresh = published({u"b"_s}, 1);
        // Ids and order match the previous publish; b's object is the single difference.
        h.show(u"que"_s, SearchResultList{kept[3], fresh[0], kept[0]});
        QCOMPARE(rowTitles(rows), (QStringList{u"d #0"_s, u"b #1"_s, u"a #0"_s}));
        // The spy still holds the previous publish's changes, but the loop above showed that each
        // of those names its roles, so the first one without roles must come from this publish.
        const auto announced =
            std::find_if(changed.cbegin(), changed.cend(), [](const auto& change) {
                // The generic lambda makes the type of change dependent, so the template keyword
                // is needed for value<...> to parse as a template call.
                return change[2].template value<QList<int>>().isEmpty();
            });
        QVERIFY(announced != changed.cend());
        // First and last row are both 1, so the announced range covers b alone and leaves out its
        // kept neighbours d and a.
        QCOMPARE((*announced)[0].toModelIndex().row(), 1);
        QCOMPARE((*announced)[1].toModelIndex().row(), 1);
    }

    // A keystroke whose rows come back as they were (a provider that keeps
    // its rows, one that answered alike) redraws nothing: no row signal and
    // no word of the rows or the selection, which start the column's rows
    // and rebind the selection's actions. Any real change is still told,
    // and the selection's only when its row holds another result.
    void aPublishOfTheSameRowsSaysNothing_data() {
        // order lists indexes into the first publish, and fresh is the index whose object is
        // replaced by a new one with the same id, or -1 for none.
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<int>("fresh");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<bool>("selectionTold");
        QTest::newRow("the same objects") << QList<int>{0, 1, 2} << -1 << true << false;
        QTest::newRow("another row's object fresh") << QList<int>{0, 1, 2} << 1 << false << false;
        QTest::newRow("the selected row's object fresh")
            << QList<int>{0, 1, 2} << 0 << false << true;
        // The list becomes c, a, b, so row 0, the selected one, holds c where it held a.
        QTest::newRow("reordered") << QList<int>{2, 0, 1} << -1 << false << true;
        // The list becomes a, c. Removing b is a row change, but row 0 still holds the same a, so
        // the selection stays quiet.
        QTest::newRow("one fewer below the selection") << QList<int>{0, 2} << -1 << false << false;
    }
    void aPublishOfTheSameRowsSaysNothing() {
        QFETCH(QList<int>, order);
        QFETCH(int, fresh);
        QFETCH(bool, silent);
        QFETCH(bool, selectionTold);
        AppsSearchHarness h;
        ResultListModel rows(h.model, h.contributions);
        const SearchResultList kept = published({u"a"_s, u"b"_s, u"c"_s}, 0);
        h.show(u"q"_s, kept);
        // The selectionTold values of the cases assume that row 0 is selected after the first
        // publish.
        QCOMPARE(h.model.selected(), 0);
        // rowsPublished has to stay last, because spies.back() below is read as its spy.
        const QList<QMetaMethod> told = {
            QMetaMethod::fromSignal(&QAbstractItemModel::rowsInserted),
            QMetaMethod::fromSignal(&QAbstractItemModel::rowsRemoved),
            QMetaMethod::fromSignal(&QAbstractItemModel::rowsMoved),
            QMetaMethod::fromSignal(&QAbstractItemModel::dataChanged),
            QMetaMethod::fromSignal(&QAbstractItemModel::layoutChanged),
            QMetaMethod::fromSignal(&QAbstractItemModel::modelReset),
            QMetaMethod::fromSignal(&ResultListModel::countChanged),
            QMetaMethod::fromSignal(&ResultListModel::rowsPublished),
        };
        // QSignalSpy is a QObject and can't be copied or moved, so the vector holds pointers.
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (const QMetaMethod& signal : told)
            spies.push_back(std::make_unique<QSignalSpy>(&rows, signal));
        // Kept out of the list above because its expected value differs from that of the row
        // signals: a reorder tells both, a fresh object in row 1 tells only the rows.
        QSignalSpy selection(&rows, &ResultListModel::selectedResultChanged);
        SearchResultList next;
        for (const int index : order)
            next.append(index == fresh ? published({kept[index]->id()}, 1).first() : kept[index]);
        h.show(u"qu"_s, next);
        qsizetype signals = 0;
        for (const auto& spy : spies)
            signals += spy->size();
        QCOMPARE(signals == 0, silent);
        // The sum alone would pass if some other signal came without rowsPublished; this requires
        // it in every case that isn't silent.
        QCOMPARE(spies.back()->isEmpty(), silent);
        QCOMPARE(!selection.isEmpty(), selectionTold);
        QCOMPARE(rowIds(rows), idsOf(next));
    }

    void aStayingRowIsMovedNotRemovedAndInsertedAgain() {
        AppsSearchHarness h;
        ResultListModel rows(h.model, h.contributions);
        h.show(u"q"_s, published({u"a"_s, u"b"_s, u"c"_s}, 0));
        QSignalSpy removed(&rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
        QSignalSpy moved(&rows, &QAbstractItemModel::rowsMoved);
        // Bringing c to the front is enough to turn a, b, c into c, a, b, so a single move is
        // expected even though all three objects are fresh.
        h.show(u"qq"_s, published({u"c"_s, u"a"_s, u"b"_s}, 1));
        QCOMPARE(removed.size(), 0);
        QCOMPARE(inserted.size(), 0);
        QCOMPARE(moved.size(), 1);
    }

    // New rows side by side come in one insertion each run: a view makes
    // the rows of one insertion together.
    void aRunOfNewRowsIsInsertedAtOnce() {
        AppsSearchHarness h;
        ResultListModel rows(h.model, h.contributions);
        h.show(u"q"_s, published({u"a"_s, u"b"_s}, 0));
        QSignalSpy inserted(&rows, &QAbstractItemModel::rowsInserted);
        h.show(u"qq"_s, published({u"x"_s, u"y"_s, u"a"_s, u"z"_s, u"b"_s, u"v"_s, u"w"_s}, 1));
        QList<QPair<int, int>> runs;
        for (const QList<QVariant>& signal : inserted)
            runs.append({signal.at(1).toInt(), signal.at(2).toInt()});
        // Each pair is the first and last row of an insertion, both included: x and y at 0 to 1, z
        // at 3, v and w at 5 to 6. The numbers match the final list because the runs are inserted
        // from the top down.
        QCOMPARE(runs, (QList<QPair<int, int>>{{0, 1}, {3, 3}, {5, 6}}));
        QCOMPARE(rowIds(rows),
                 (QStringList{u"x"_s, u"y"_s, u"a"_s, u"z"_s, u"b"_s, u"v"_s, u"w"_s}));
    }

    // Whether a row given a fresh result draws it as before: every value
    // counts but what an action runs.
    void aResultDrawsAlikeWithTheSameValues_data() {
        // changes is laid over the map of a base result, key by key; an empty map leaves the two
        // sides equal.
        QTest::addColumn<QVariantMap>("changes");
        QTest::addColumn<bool>("alike");
        const auto withAction = [](ResultAction changed) {
            return QVariantMap{{u"actions"_s, QVariantList{QVariant::fromValue(changed)}}};
        };
        // Same id and title as the base action, so the command it runs is the one difference.
        ResultAction runsElsewhere = action(u"copy"_s, u"Copy"_s);
        runsElsewhere.invocation.id = CommandID(u"orv.test.elsewhere"_s);
        QTest::newRow("the same") << QVariantMap{} << true;
        QTest::newRow("an action running another command") << withAction(runsElsewhere) << true;
        QTest::newRow("another title") << QVariantMap{{u"title"_s, u"Other"_s}} << false;
        // Built by a separate call, so it is alike only if row data is compared by value.
        QTest::newRow("the same row data, made again")
            << QVariantMap{{u"rowData"_s, DefaultRowData::withBadge(u"Snippet"_s)}} << true;
        QTest::newRow("other row data")
            << QVariantMap{{u"rowData"_s, DefaultRowData::withBadge(u"Quicklink"_s)}} << false;
        QTest::newRow("row data of another kind")
            << QVariantMap{{u"rowData"_s, QVariantMap{{u"pinned"_s, true}}}} << false;
        QTest::newRow("another icon")
            << QVariantMap{{u"icon"_s, QVariant::fromValue(ResultIcon::systemSymbol(u"doc"_s))}}
            << false;
        QTest::newRow("an action titled otherwise")
            << withAction(action(u"copy"_s, u"Copy All"_s)) << false;
        QTest::newRow("no action") << QVariantMap{{u"actions"_s, QVariantList{}}} << false;
    }
    void aResultDrawsAlikeWithTheSameValues() {
        QFETCH(QVariantMap, changes);
        QFETCH(bool, alike);
        ShownResult shown(u"a"_s, u"Title"_s);
        shown.shownRowData = DefaultRowData::withBadge(u"Snippet"_s);
        shown.shownActions = {action(u"copy"_s, u"Copy"_s)};
        const QVariantMap before = ResultListModel::resultMap(shown);
        QVariantMap after = before;
        for (auto it = changes.cbegin(); it != changes.cend(); ++it)
            after.insert(it.key(), it.value());
        // Asked both ways round, since the answer must not depend on which map is the newer.
        QCOMPARE(ResultEntry::drawsAlike(after, before), alike);
        QCOMPARE(ResultEntry::drawsAlike(before, after), alike);
        // Two empty maps are equal, yet must not count as alike: with no result on either side
        // there is no drawing to keep.
        QVERIFY(!ResultEntry::drawsAlike(QVariantMap(), QVariantMap()));
    }

    void rolesDescribeTheResult() {
        AppsSearchHarness h;
        h.contributions.registerRenderer(u"orvTestRow"_s, QUrl(u"qrc:/test/Row.qml"_s));
        ResultListModel rows(h.model, h.contributions);
        auto known = std::make_shared<ShownResult>(u"known"_s, u"Known"_s);
        known->renderer = u"orvTestRow"_s;
        known->shownSubtitle = u"Sub"_s;
        known->shownRowData = DefaultRowData::withBadge(u"Quit App"_s);
        known->shownActions = {
            action(u"orv.test.copy"_s, u"Copy"_s, Qt::Key_C, Qt::ControlModifier)};
        // Names a renderer that was never registered, while the "plain" result sets none; both
        // must give an empty URL.
        auto unknown = std::make_shared<ShownResult>(u"unknown"_s);
        unknown->renderer = u"orvNoSuchRow"_s;
        h.show(u"q"_s, {known, unknown, std::make_shared<ShownResult>(u"plain"_s)});

        const QModelIndex first = rows.index(0);
        QCOMPARE(first.data(ResultListModel::RendererUrlRole).toUrl(),
                 QUrl(u"qrc:/test/Row.qml"_s));
        QCOMPARE(rows.index(1).data(ResultListModel::RendererUrlRole).toUrl(), QUrl());
        QCOMPARE(rows.index(2).data(ResultListModel::RendererUrlRole).toUrl(), QUrl());
        QCOMPARE(first.data(ResultListModel::SubtitleRole).toString(), u"Sub"_s);
        QVERIFY(first.data(ResultListModel::HasActionsRole).toBool());
        QVERIFY(!rows.index(1).data(ResultListModel::HasActionsRole).toBool());
        // The map carries row data and actions as typed values inside QVariant, so they are taken
        // out with value<T>() and not as nested maps.
        const QVariantMap result = first.data(ResultListModel::ResultRole).toMap();
        QCOMPARE(result.value(u"id"_s).toString(), u"known"_s);
        QCOMPARE(result.value(u"rowData"_s).value<DefaultRowData>().badge, u"Quit App"_s);
        const QVariantList actions = result.value(u"actions"_s).toList();
        QCOMPARE(actions.size(), 1);
        QCOMPARE(actions.first().value<ResultAction>().invocation.id,
                 CommandID(u"orv.test.copy"_s));
    }

    void theSelectedRoleFollowsTheModel() {
        AppsSearchHarness h;
        ResultListModel rows(h.model, h.contributions);
        h.show(u"q"_s, published({u"a"_s, u"b"_s, u"c"_s}, 0));
        QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
        h.model.setSelected(2);
        // Collecting every selected row, instead of asking row 2 alone, also catches an old row
        // that still claims to be selected.
        QList<int> selectedRows;
        for (int row = 0; row < rows.rowCount(); ++row) {
            if (rows.index(row).data(ResultListModel::SelectedRole).toBool())
                selectedRows.append(row);
        }
        QCOMPARE(selectedRows, QList<int>{2});
        QList<int> announced;
        for (const QList<QVariant>& signal : changed)
            announced.append(signal.at(0).toModelIndex().row());
        // The row losing the selection is announced first, then the one gaining it; row 1 between
        // them is not mentioned.
        QCOMPARE(announced, (QList<int>{0, 2}));
    }

    void aRowsDelegateSurvivesAReorder() {
        AppsSearchHarness h;
        ResultListModel rows(h.model, h.contributions);
        h.show(u"q"_s, published({u"a"_s, u"b"_s, u"c"_s}, 0));
        // Declared after rows and so destroyed before it, which means the ListView never outlives
        // the model it points to.
        QmlViewFixture view;
        QVERIFY2(view.load("import QtQuick\n"
                           "ListView {\n"
                           "    id: list\n"
                           "    required property var rows\n"
                           "    model: list.rows\n"
                           "    delegate: Item {\n"
                           "        required property string resultId\n"
                           "        required property string title\n"
                           "        objectName: 'row ' + resultId\n"
                           "        width: 100; height: 20\n"
                           "    }\n"
                           "}",
                           {{u"rows"_s, QVariant::fromValue(&rows)}}, QSize(100, 200)),
                 qPrintable(view.errors()));
        // QPointer turns null when the item is destroyed, so the second QVERIFY(delegate) fails if
        // the reorder threw the delegate away.
        const QPointer<QQuickItem> delegate = view.find(u"row b"_s);
        QVERIFY(delegate);
        QCOMPARE(delegate->y(), 20.0);
        // A dynamic property that the QML doesn't declare: a delegate made anew for b would not
        // have it.
        delegate->setProperty("kept", u"state"_s);

        h.show(u"qq"_s, published({u"c"_s, u"a"_s, u"b"_s}, 1));
        QVERIFY(delegate);
        QCOMPARE(view.find(u"row b"_s), delegate.data());
        QCOMPARE(delegate->property("kept").toString(), u"state"_s);
        // The title binding follows the role, so the surviving delegate shows the second publish's
        // result.
        QCOMPARE(delegate->property("title").toString(), u"b #1"_s);
        // b is now row 2, at 2 × 20 = 40. ListView may place its items only on a later event loop
        // pass, so the position is waited for.
        QTRY_COMPARE(delegate->y(), 40.0);
    }
};

ORV_GUI_TEST_MAIN(ResultListModelTest)
#include "tst_ResultListModel.moc"
