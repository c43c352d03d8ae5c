// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Search/DefaultRowData.h"
#include "EmptyRowWatch.h"
#include "FakeModeChrome.h"
#include "LauncherSearchFixture.h"
#include "OrvTest.h"
#include "Platform/linux/FreedesktopIcons.h"
#include "ViewKit/LauncherPalette.h"
#include "ViewKit/ViewKitServices.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QSignalSpy>

Q_IMPORT_QML_PLUGIN(Orv_LauncherViewsPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)

using namespace Orv;
using namespace Orv::Testing;
using namespace Qt::StringLiterals;

namespace {

std::shared_ptr<FixedResult> withActions(const QString& id, int count) {
    auto result = std::make_shared<FixedResult>(id);
    for (int index = 0; index < count; ++index) {
        result->resultActions.append(action(u"orv.test.action"_s + QString::number(index),
                                            u"Action "_s + QString::number(index)));
    }
    return result;
}

// A search harness whose commands record their runs (the primary one and
// three actions), and the root view over its search.
struct Fixture : LauncherSearchFixture {
    QList<std::shared_ptr<RecordingCommand>> actionCommands;
    std::unique_ptr<QSignalSpy> dismissals;

    Fixture() {
        for (int index = 0; index < 3; ++index) {
            actionCommands.append(std::make_shared<RecordingCommand>(
                CommandID(u"orv.test.action"_s + QString::number(index))));
            commands.registerCommand(actionCommands.last());
        }
    }

    bool load(const QVariantMap& properties = {}, QSize size = QSize(680, 520)) {
        QVariantMap all = properties;
        all.insert(u"search"_s, QVariant::fromValue(&search));
        if (!view->load("import Orv.LauncherViews\nContentView {}", all, size))
            return false;
        dismissals = std::make_unique<QSignalSpy>(view->root(), SIGNAL(dismissRequested()));
        field()->forceActiveFocus();
        return true;
    }
    // Rows made from now on are made as in the panel: those out of view in
    // the engine's idle time, the window's or what `idle` gives.
    void makeRowsInIdleTime(QQmlIncubationController* idle = nullptr) {
        view->engine().setIncubationController(idle ? idle
                                                    : view->window()->incubationController());
    }
    QQuickItem* root() const { return view->root(); }
    QQuickItem* field() const { return view->find(u"orv.searchField"_s); }
    bool panelOpen() const { return root()->property("actionPanelOpen").toBool(); }
    QQuickItem* actionPanel() const { return view->find(u"orv.actionPanel"_s); }
    int panelHighlight() const { return actionPanel()->property("selected").toInt(); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        view->keyClick(key, modifiers);
        drainEventLoop();
    }
    bool visible(const QString& objectName) const {
        QQuickItem* item = view->find(objectName);
        return item && item->isVisible();
    }
    // Enters `mode` and publishes `results` inside it.
    void enter(const LauncherMode& mode, SearchResultList results) {
        model.enterMode(mode);
        drainEventLoop();
        apps->answerAll();
        model.scheduleSearch();
        drainEventLoop();
        apps->answer(std::move(results));
    }
};

// A row renderer of the tests', as tall as its result's row data says.
QUrl sizedRenderer() {
    return QUrl::fromLocalFile(qEnvironmentVariable("ORV_SOURCE_DIR") +
                               u"/tests/LauncherViews/SizedRow.qml"_s);
}

} // namespace

class ContentViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Before any fixture moves the data folders: the machine's icon themes.
    void initTestCase() { m_icons = std::make_shared<FreedesktopIcons>(); }

    void escapeClosesThePanelThenLeavesTheModeThenHides_data() {
        QTest::addColumn<bool>("inMode");
        QTest::newRow("in a mode") << true;
        QTest::newRow("at the root") << false;
    }
    void escapeClosesThePanelThenLeavesTheModeThenHides() {
        QFETCH(bool, inMode);
        Fixture f;
        if (inMode)
            f.enter(modeOwnedBy(u"orv.apps.search"_s, u"orv.test.mode"_s),
                    {withActions(u"a"_s, 2)});
        else
            f.show(u"a"_s, {withActions(u"a"_s, 2)});
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        f.key(Qt::Key_K, Qt::ControlModifier);
        QVERIFY(f.panelOpen());
        QTRY_VERIFY(f.visible(u"orv.actionPanelFrame"_s));

        f.key(Qt::Key_Escape);
        QVERIFY(!f.panelOpen());
        QCOMPARE(f.model.currentMode().has_value(), inMode);
        QCOMPARE(f.dismissals->size(), 0);
        QTRY_VERIFY(!f.visible(u"orv.actionPanelFrame"_s));

        if (inMode) {
            f.key(Qt::Key_Escape);
            QVERIFY(!f.model.currentMode());
            QCOMPARE(f.dismissals->size(), 0);
            f.apps->answerAll();
        }
        f.key(Qt::Key_Escape);
        QCOMPARE(f.dismissals->size(), 1);
    }

    void commandKTogglesTheActionPanelOnlyWhenThereAreActions_data() {
        QTest::addColumn<int>("actions");
        QTest::addColumn<int>("mode"); // 0 root, 1 one-line mode, 2 multi-line mode
        QTest::addColumn<bool>("opens");
        QTest::newRow("actions at the root") << 2 << 0 << true;
        QTest::newRow("no actions") << 0 << 0 << false;
        QTest::newRow("actions in a one-line mode") << 2 << 1 << true;
        QTest::newRow("actions in a multi-line mode") << 2 << 2 << false;
    }
    void commandKTogglesTheActionPanelOnlyWhenThereAreActions() {
        QFETCH(int, actions);
        QFETCH(int, mode);
        QFETCH(bool, opens);
        Fixture f;
        if (mode > 0) {
            f.enter(modeOwnedBy(u"orv.apps.search"_s, u"orv.test.mode"_s, u"Mode"_s, mode == 2),
                    {withActions(u"a"_s, actions)});
        } else {
            f.show(u"a"_s, {withActions(u"a"_s, actions)});
        }
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        QCOMPARE(f.root()->property("showsActionsButton").toBool(), opens);
        QCOMPARE(f.visible(u"orv.actionFooter.actions"_s), opens);
        f.key(Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(f.panelOpen(), opens);
        f.key(Qt::Key_K, Qt::ControlModifier);
        QVERIFY(!f.panelOpen());
        if (!opens)
            return;
        // The footer's button toggles it as well.
        QQuickItem* button = f.view->find(u"orv.actionFooter.actions"_s);
        clickItem(*f.view, button);
        QVERIFY(f.panelOpen());
    }

    // At the root the status row says a typed query found nothing; in a
    // mode of one-line input it says the mode's list is empty, typed or
    // not (a mode that showed nothing looked broken). A multi-line mode
    // has none.
    void theStatusRowShowsForAnEmptyList_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("results");
        QTest::addColumn<bool>("shows");
        QTest::newRow("typed, nothing found") << u"zzz"_s << QString() << 0 << true;
        QTest::newRow("typed, found") << u"zzz"_s << QString() << 2 << false;
        QTest::newRow("empty") << u""_s << QString() << 0 << false;
        QTest::newRow("only spaces") << u"   "_s << QString() << 0 << false;
        QTest::newRow("only line breaks") << u"\n \r\n"_s << QString() << 0 << false;
        QTest::newRow("in a mode, nothing found") << u"zzz"_s << u"one line"_s << 0 << true;
        QTest::newRow("in a mode, nothing typed or found") << u""_s << u"one line"_s << 0 << true;
        QTest::newRow("in a mode, found") << u"zzz"_s << u"one line"_s << 2 << false;
        QTest::newRow("in a multi-line mode") << u"zzz"_s << u"multi-line"_s << 0 << false;
    }
    void theStatusRowShowsForAnEmptyList() {
        QFETCH(QString, query);
        QFETCH(QString, mode);
        QFETCH(int, results);
        QFETCH(bool, shows);
        Fixture f;
        SearchResultList list;
        for (int index = 0; index < results; ++index)
            list.append(std::make_shared<FixedResult>(u"r"_s + QString::number(index)));
        if (!mode.isEmpty()) {
            f.enter(
                modeOwnedBy(u"orv.apps.search"_s, u"orv.test.mode"_s, {}, mode == u"multi-line"_s),
                {});
            f.model.setQuery(query);
            f.model.scheduleSearch();
            drainEventLoop();
            f.apps->answer(list);
        } else {
            f.show(query, list);
        }
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        QCOMPARE(f.visible(u"orv.statusRow"_s), shows);
        QCOMPARE(f.visible(u"orv.actionFooter"_s), results > 0);
        if (shows) {
            QCOMPARE(f.view->find(u"orv.emptyRow.text"_s)->property("text").toString(),
                     u"No results"_s);
        }
    }

    void theActionPanelIsUsedFromTheKeyboard() {
        Fixture f;
        f.show(u"a"_s, {withActions(u"a"_s, 3), std::make_shared<FixedResult>(u"b"_s)});
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        f.key(Qt::Key_K, Qt::ControlModifier);
        QVERIFY(f.panelOpen());
        QCOMPARE(f.panelHighlight(), 0);

        // Up and Down move the panel's highlight, within its ends, and leave
        // the results alone.
        const QList<std::pair<Qt::Key, int>> steps = {
            {Qt::Key_Down, 1}, {Qt::Key_Down, 2}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1}};
        for (const auto& [key, highlight] : steps) {
            f.key(key);
            QVERIFY(f.panelOpen());
            QCOMPARE(f.panelHighlight(), highlight);
            QCOMPARE(f.search.selected(), 0);
        }
        // Return runs the highlighted action, not the result, and closes it.
        f.key(Qt::Key_Return);
        QVERIFY(!f.panelOpen());
        QCOMPARE(f.actionCommands[1]->runs.size(), 1);
        QCOMPARE(f.actionCommands[0]->runs.size(), 0);
        QCOMPARE(f.command->runs.size(), 0);
        QCOMPARE(f.dismissals->size(), 1);

        // Opened again, it starts at the top.
        f.key(Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(f.panelHighlight(), 0);
        // Closed, the keys go back to the results.
        f.key(Qt::Key_Escape);
        f.key(Qt::Key_Down);
        QCOMPARE(f.search.selected(), 1);
        f.key(Qt::Key_Return);
        QCOMPARE(f.command->runs.size(), 1);
    }

    void aNewSelectionClosesTheActionPanel() {
        Fixture f;
        f.show(u"a"_s, {withActions(u"a"_s, 2), withActions(u"b"_s, 2)});
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        f.key(Qt::Key_K, Qt::ControlModifier);
        QVERIFY(f.panelOpen());
        // As a click on a row would.
        f.search.setSelected(1);
        QVERIFY(!f.panelOpen());
    }

    void arrowsMoveTheSelectionWithoutWrapping_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("start");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("changes");
        QTest::newRow("down") << 3 << 0 << Qt::Key_Down << 1 << 1;
        QTest::newRow("up") << 3 << 2 << Qt::Key_Up << 1 << 1;
        QTest::newRow("down on the last row") << 3 << 2 << Qt::Key_Down << 2 << 0;
        QTest::newRow("up on the first row") << 3 << 0 << Qt::Key_Up << 0 << 0;
        QTest::newRow("down on an empty list") << 0 << 0 << Qt::Key_Down << 0 << 0;
    }
    void arrowsMoveTheSelectionWithoutWrapping() {
        QFETCH(int, count);
        QFETCH(int, start);
        QFETCH(Qt::Key, key);
        QFETCH(int, selected);
        QFETCH(int, changes);
        Fixture f;
        SearchResultList list;
        for (int index = 0; index < count; ++index)
            list.append(std::make_shared<FixedResult>(u"r"_s + QString::number(index)));
        f.show(u"r"_s, list);
        f.search.setSelected(start);
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        QSignalSpy selections(&f.search, &LauncherSearch::selectedChanged);
        f.key(key);
        QCOMPARE(f.search.selected(), selected);
        QCOMPARE(selections.size(), changes);
    }

    // The rows scroll within the cap, or within what the window leaves
    // them, so the footer always shows.
    void aLongListScrollsAndKeepsTheSelectionInView_data() {
        QTest::addColumn<int>("windowHeight");
        QTest::addColumn<bool>("capped");
        QTest::newRow("a tall window") << 700 << true;
        QTest::newRow("the panel's window") << 520 << false;
    }
    void aLongListScrollsAndKeepsTheSelectionInView() {
        QFETCH(int, windowHeight);
        QFETCH(bool, capped);
        Fixture f;
        SearchResultList list;
        for (int index = 0; index < 30; ++index)
            list.append(std::make_shared<FixedResult>(u"r"_s + QString::number(index)));
        f.show(u"r"_s, list);
        QVERIFY2(f.load({}, QSize(680, windowHeight)), qPrintable(f.view->errors()));
        QQuickItem* scroller = f.view->find(u"orv.resultList.scroller"_s);
        if (capped)
            QCOMPARE(scroller->height(), 446.0);
        else
            QVERIFY(scroller->height() < 446.0);
        const qreal panelHeight = f.root()->property("panelHeight").toReal();
        QVERIFY(panelHeight <= windowHeight);
        QQuickItem* footer = f.view->find(u"orv.actionFooter"_s);
        QCOMPARE(footer->mapToItem(f.root(), QPointF(0, footer->height())).y(), panelHeight);

        for (int step = 0; step < 20; ++step)
            f.key(Qt::Key_Down);
        QCOMPARE(f.search.selected(), 20);
        QQuickItem* row = nullptr;
        for (QQuickItem* entry : f.view->findAll(u"orv.resultList.entry"_s)) {
            if (entry->property("index").toInt() == 20)
                row = entry;
        }
        QVERIFY(row);
        QTRY_COMPARE(qRound(row->mapToItem(scroller, QPointF(0, row->height() / 2)).y()),
                     qRound(scroller->height() / 2));
    }

    // Down, held through a list whose rows out of view are made after the
    // frame, never draws a row without its renderer, nor selects one:
    // whether the engine makes the waiting rows between frames or has no
    // idle time for them, whether a frame comes for each key or only for
    // every few (a busy machine), and when rows of a renderer not seen yet,
    // or lower than the first of theirs, pull the rows below them into view
    // as they are made. Each row is 0 for the default row, else the height
    // of a row of the test's renderer.
    void pagingDownNeverDrawsAnEmptyRow_data() {
        QTest::addColumn<bool>("idleTime");
        QTest::addColumn<int>("keysPerFrame");
        QTest::addColumn<QList<int>>("heights");
        const QList<int> usual(60, 0);
        const QList<int> lowerRenderer = QList<int>(8, 0) + QList<int>(52, 24);
        const QList<int> lowerThanFirst = QList<int>{0, 90} + QList<int>(58, 24);
        const QList<int> tallerThanFirst = QList<int>{24} + QList<int>(59, 70);
        QTest::newRow("default rows, made between frames") << true << 1 << usual;
        QTest::newRow("default rows, no idle time, busy") << false << 5 << usual;
        QTest::newRow("a renderer lower than the default row, made between frames")
            << true << 1 << lowerRenderer;
        QTest::newRow("a renderer lower than the default row, no idle time")
            << false << 1 << lowerRenderer;
        QTest::newRow("a renderer lower than the default row, no idle time, busy")
            << false << 5 << lowerRenderer;
        QTest::newRow("rows lower than the first of their renderer, no idle time, busy")
            << false << 5 << lowerThanFirst;
        QTest::newRow("rows taller than the first of their renderer, no idle time, busy")
            << false << 5 << tallerThanFirst;
    }
    void pagingDownNeverDrawsAnEmptyRow() {
        QFETCH(bool, idleTime);
        QFETCH(int, keysPerFrame);
        QFETCH(QList<int>, heights);
        QQmlIncubationController noIdleTime;
        Fixture f;
        f.contributions.registerRenderer(u"orvTestRow"_s, sizedRenderer());
        SearchResultList list;
        for (qsizetype index = 0; index < heights.size(); ++index) {
            auto result = std::make_shared<ShownResult>(u"r"_s + QString::number(index));
            if (heights[index] > 0) {
                result->renderer = u"orvTestRow"_s;
                result->shownRowData = QVariantMap{{u"height"_s, heights[index]}};
            }
            list.append(result);
        }
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        f.makeRowsInIdleTime(idleTime ? nullptr : &noIdleTime);
        EmptyRowWatch watch(*f.view);
        f.show(u"r"_s, list);
        QVERIFY(watch.waitForFrame());

        const int last = int(heights.size()) - 1;
        while (f.search.selected() < last) {
            const int to = std::min(f.search.selected() + keysPerFrame, last);
            while (f.search.selected() < to)
                f.view->keyClick(Qt::Key_Down);
            QVERIFY(watch.waitForFrame());
        }
        QQuickItem* scroller = f.view->find(u"orv.resultList.scroller"_s);
        QTRY_COMPARE(scroller->property("contentY").toReal(),
                     scroller->property("contentHeight").toReal() - scroller->height());
        QVERIFY(watch.sawRows());
        QVERIFY2(watch.emptyRows().isEmpty(), qPrintable(watch.emptyRows().join(u", "_s)));
    }

    // A publish that takes away the rows under the selected one pulls rows
    // that still wait into the view, which stays where it was; they are made
    // for that publish's frame.
    void aPublishThatTakesRowsAwayDrawsNoEmptyRow() {
        QQmlIncubationController noIdleTime;
        Fixture f;
        // The selected row's middle in the middle of the view is then on a
        // whole pixel, where the view stays.
        QVERIFY2(f.load({}, QSize(680, 521)), qPrintable(f.view->errors()));
        f.makeRowsInIdleTime(&noIdleTime);
        EmptyRowWatch watch(*f.view);
        SearchResultList list;
        for (int index = 0; index < 60; ++index)
            list.append(std::make_shared<ShownResult>(u"r"_s + QString::number(index)));
        f.show(u"r"_s, list);
        f.search.setSelected(20);
        QQuickItem* scroller = f.view->find(u"orv.resultList.scroller"_s);
        QQuickItem* selected = nullptr;
        for (QQuickItem* entry : f.view->findAll(u"orv.resultList.entry"_s)) {
            if (entry->property("index").toInt() == 20)
                selected = entry;
        }
        QVERIFY(selected);
        QTRY_COMPARE(selected->mapToItem(scroller, QPointF(0, selected->height() / 2)).y(),
                     scroller->height() / 2);
        const qreal top = scroller->property("contentY").toReal();

        f.show(u"r2"_s, list.mid(0, 21) + list.mid(41));
        QCOMPARE(f.search.selected(), 20);
        QVERIFY(watch.waitForFrame());
        QCOMPARE(scroller->property("contentY").toReal(), top);
        QVERIFY(watch.sawRows());
        QVERIFY2(watch.emptyRows().isEmpty(), qPrintable(watch.emptyRows().join(u", "_s)));
    }

    void onlyAChangedQueryStartsASearch() {
        Fixture f;
        f.show(u"ab"_s, {});
        const qsizetype asked = f.apps->asked.size();
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        drainEventLoop();
        QCOMPARE(f.apps->asked.size(), asked);
        f.view->keyClicks(u"c"_s);
        drainEventLoop();
        QCOMPARE(f.model.query(), u"abc"_s);
        QCOMPARE(f.apps->asked.size(), asked + 1);
        QCOMPARE(f.apps->asked.last().raw(), u"abc"_s);
        f.apps->answerAll();
    }

    void returnRunsTheResultAndDismissesWhenItSaysSo_data() {
        QTest::addColumn<bool>("keepsOpen");
        QTest::addColumn<int>("dismissals");
        QTest::newRow("closes") << false << 1;
        QTest::newRow("keeps the panel") << true << 0;
    }
    void returnRunsTheResultAndDismissesWhenItSaysSo() {
        QFETCH(bool, keepsOpen);
        QFETCH(int, dismissals);
        Fixture f;
        auto result = withActions(u"a"_s, 1);
        result->keepsOpen = keepsOpen;
        f.show(u"a"_s, {result});
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        f.key(Qt::Key_Return);
        QCOMPARE(f.command->runs.size(), 1);
        QCOMPARE(f.dismissals->size(), dismissals);
        QVERIFY(!f.panelOpen());
    }

    // A row whose action takes plain Return (a file's Open, a process's
    // Quit) lends Return to that action while it is selected; once another
    // query selects a row without it, Return runs that row again, also
    // after the panel hid and showed in between.
    void returnRunsTheNewRowAfterARowWhoseActionTookReturn_data() {
        QTest::addColumn<bool>("hidesBetween");
        QTest::newRow("panel stays") << false;
        QTest::newRow("panel hides and shows") << true;
    }
    void returnRunsTheNewRowAfterARowWhoseActionTookReturn() {
        QFETCH(bool, hidesBetween);
        Fixture f;
        auto folder = std::make_shared<FixedResult>(u"documents"_s);
        folder->resultActions = {
            action(u"orv.test.action0"_s, u"Open"_s, Qt::Key_Return),
            action(u"orv.test.action1"_s, u"Copy Path"_s, Qt::Key_C,
                   Qt::ControlModifier | Qt::ShiftModifier),
        };
        f.show(u"documents"_s, {folder});
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        QTRY_VERIFY(f.visible(u"orv.actionRail"_s));

        f.view->keyClicks(u"x"_s);
        drainEventLoop();
        f.apps->answer({std::make_shared<FixedResult>(u"app"_s)});
        drainEventLoop();
        QTRY_VERIFY(!f.visible(u"orv.actionRail"_s));
        if (hidesBetween) {
            f.view->window()->hide();
            drainEventLoop();
            f.view->window()->show();
            QVERIFY(QTest::qWaitForWindowExposed(f.view->window()));
            drainEventLoop();
        }
        f.key(Qt::Key_Return);
        QCOMPARE(f.command->runs.size(), 1);
        QCOMPARE(f.actionCommands[0]->runs.size(), 0);
        // And again: Return keeps working.
        f.key(Qt::Key_Return);
        QCOMPARE(f.command->runs.size(), 2);
    }

    // The labels that only spell a combination name the keys pressed.
    void theQuotedLabelsNameTheKeys_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        // The action panel's view is made when it first opens.
        QTest::addColumn<bool>("opensActionPanel");
        QTest::newRow("footer button") << u"orv.actionFooter.shortcut"_s << u"Ctrl+K"_s << false;
        QTest::newRow("action panel header")
            << u"orv.actionPanel.shortcut"_s << u"Ctrl+K"_s << true;
        QTest::newRow("rail's more") << u"orv.actionRail.more"_s << u"Ctrl+K More"_s << false;
    }
    void theQuotedLabelsNameTheKeys() {
        QFETCH(QString, label);
        QFETCH(QString, text);
        QFETCH(bool, opensActionPanel);
        Fixture f;
        f.show(u"a"_s, {withActions(u"a"_s, 5)});
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        if (opensActionPanel) {
            f.key(Qt::Key_K, Qt::ControlModifier);
            QVERIFY(f.panelOpen());
        }
        QTRY_VERIFY(f.view->find(label));
        QCOMPARE(f.view->find(label)->property("text").toString(), text);
    }

    void tabEntersTheModeOfTheSelectedResult() {
        Fixture f;
        auto result = std::make_shared<FixedResult>(u"files"_s);
        result->carriedMode = modeOwnedBy(u"orv.apps.search"_s, u"orv.test.files"_s, u"Files"_s);
        f.show(u"fi"_s, {result});
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        f.key(Qt::Key_Tab);
        QVERIFY(f.model.currentMode());
        QCOMPARE(f.model.currentMode()->id, u"orv.test.files"_s);
        QVERIFY(f.field()->hasActiveFocus());
        f.apps->answerAll();
    }

    void theToastShowsAtTheBottomWhileTheModelHasOne() {
        Fixture f;
        f.show(u"a"_s, {std::make_shared<FixedResult>(u"a"_s)});
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        QVERIFY(!f.visible(u"orv.toast"_s));
        f.model.toasts().show(u"Copied"_s, u"checkmark.circle.fill"_s);
        QTRY_VERIFY(f.visible(u"orv.toast"_s));
        QCOMPARE(f.view->find(u"orv.toast.text"_s)->property("text").toString(), u"Copied"_s);
        drainEventLoop();
        f.clock.advance(LauncherToasts::duration);
        drainEventLoop();
        QTRY_VERIFY(!f.visible(u"orv.toast"_s));
    }

    // Only the toast's coming and going slides it. A panel that grows or
    // shrinks under it, as it does at most keystrokes, carries its place
    // along at once, toast or none (the toast is made at the first one):
    // each place it takes stands as far above the panel's bottom edge as
    // before, never part of the way on a slide.
    void theToastFollowsAChangeOfThePanelsHeightAtOnce_data() {
        QTest::addColumn<bool>("withToast");
        QTest::newRow("no toast") << false;
        QTest::newRow("a toast showing") << true;
    }
    void theToastFollowsAChangeOfThePanelsHeightAtOnce() {
        QFETCH(bool, withToast);
        Fixture f;
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        QQuickItem* panel = f.view->find(u"orv.panel"_s);
        QQuickItem* toast = f.view->find(u"orv.toastPlace"_s);
        QVERIFY(panel && toast);
        const auto rise = [&] { return panel->height() - toast->y(); };
        qreal expected = 0;
        if (withToast) {
            f.model.toasts().show(u"Copied"_s, u"checkmark.circle.fill"_s);
            QTRY_COMPARE(rise(), toast->height() + 12);
            expected = rise();
        }
        QCOMPARE(rise(), expected);
        QList<qreal> rises;
        const auto record = [&] { rises.append(rise()); };
        connect(toast, &QQuickItem::yChanged, this, record);

        const qreal bare = panel->height();
        f.show(u"a"_s,
               {std::make_shared<FixedResult>(u"a"_s), std::make_shared<FixedResult>(u"b"_s)});
        QTRY_VERIFY(panel->height() > bare);
        f.show(u"ab"_s, {std::make_shared<FixedResult>(u"a"_s)});
        QTRY_VERIFY(!rises.isEmpty() && rises.last() == expected);
        disconnect(toast, nullptr, this, nullptr);
        for (qreal seen : std::as_const(rises))
            QCOMPARE(seen, expected);
    }

    // The current mode's chrome puts its bar under the search bar while it
    // says so, handing it the chrome; the card grows by the bar. At the root
    // there is no chrome and so no bar.
    void theModesBarShowsWhileItsChromeSaysSo() {
        Fixture f;
        auto chrome = std::make_shared<FakeModeChrome>(
            QString(), QUrl::fromLocalFile(qEnvironmentVariable("ORV_SOURCE_DIR") +
                                           u"/tests/LauncherViews/ModeBarProbe.qml"_s));
        f.contributions.registerModeChrome(u"orv.apps.search"_s, chrome);
        const auto bar = [&] { return f.view->find(u"orv.test.modeBar"_s); };
        f.enter(modeOwnedBy(u"orv.apps.search"_s, u"orv.test.mode"_s),
                {std::make_shared<FixedResult>(u"a"_s)});
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        QVERIFY(!bar());
        const qreal withoutBar = f.root()->property("panelHeight").toReal();

        chrome->setShowsBar(true);
        QTRY_VERIFY(bar() && bar()->isVisible());
        QCOMPARE(bar()->property("chrome").value<QObject*>(), chrome.get());
        QCOMPARE(bar()->width(), 680.0);
        // Right under the one-line search bar, 62 high.
        // The column places it at its next layout.
        QTRY_COMPARE(bar()->mapToScene(QPointF()).y(),
                     f.view->find(u"orv.panel"_s)->mapToScene(QPointF(0, 62)).y());
        QTRY_COMPARE(f.root()->property("panelHeight").toReal(), withoutBar + 30);

        chrome->setShowsBar(false);
        QTRY_VERIFY(!bar());
        QTRY_COMPARE(f.root()->property("panelHeight").toReal(), withoutBar);
        chrome->setShowsBar(true);
        QTRY_VERIFY(bar());
        f.model.exitMode();
        QTRY_VERIFY(!bar());
    }

    void thePanelIsAsWideAsAskedAndAsTallAsItsContent_data() {
        QTest::addColumn<QSizeF>("testPanelSize");
        QTest::addColumn<qreal>("width");
        QTest::newRow("default") << QSizeF() << 680.0;
        QTest::newRow("test panel size") << QSizeF(600, 400) << 600.0;
    }
    void thePanelIsAsWideAsAskedAndAsTallAsItsContent() {
        QFETCH(QSizeF, testPanelSize);
        QFETCH(qreal, width);
        Fixture f;
        QVariantMap properties;
        if (testPanelSize.isValid())
            properties.insert(u"testPanelSize"_s, testPanelSize);
        QVERIFY2(f.load(properties, QSize(800, 520)), qPrintable(f.view->errors()));
        QQuickItem* panel = f.view->find(u"orv.panel"_s);
        QCOMPARE(panel->width(), width);
        QCOMPARE(panel->x(), (800 - width) / 2);
        // The search bar alone, then the rows and the footer as well.
        const qreal bare = f.root()->property("panelHeight").toReal();
        QCOMPARE(bare, 62.0);
        f.show(u"a"_s, {std::make_shared<FixedResult>(u"a"_s)});
        QTRY_VERIFY(f.root()->property("panelHeight").toReal() > bare + 40);
        QCOMPARE(f.root()->property("panelHeight").toReal(), panel->height());
    }

    // The action panel's view is made at its first opening, not with the
    // panel, and is kept once made: opened again it is the same view, its
    // highlight back on the first action.
    void theActionPanelIsMadeAtItsFirstOpeningAndKept() {
        Fixture f;
        f.show(u"a"_s, {withActions(u"a"_s, 3)});
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        QVERIFY(f.actionPanel() == nullptr);

        f.key(Qt::Key_K, Qt::ControlModifier);
        QPointer<QQuickItem> made = f.actionPanel();
        QVERIFY(made);
        QCOMPARE(made->property("count").toInt(), 3);
        f.key(Qt::Key_Down);
        QCOMPARE(f.panelHighlight(), 1);
        f.key(Qt::Key_Escape);
        QTRY_VERIFY(!f.visible(u"orv.actionPanelFrame"_s));

        f.key(Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(f.actionPanel(), made.data());
        QCOMPARE(f.panelHighlight(), 0);
    }

    // The drag strip tells what it is for once the pointer rests on it, and
    // no longer once the pointer has left. (The tip is made at the first
    // hover, so that the hidden panel loads no controls for it.)
    void theDragStripTellsWhatItIsFor() {
        Fixture f;
        f.show(u"a"_s, {withActions(u"a"_s, 1)});
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        QQuickItem* strip = f.view->find(u"orv.dragHandle"_s);
        QVERIFY(strip);
        const auto tipShown = [&f] {
            QList<QQuickItem*> items{f.view->window()->contentItem()};
            while (!items.isEmpty()) {
                QQuickItem* item = items.takeLast();
                if (item->isVisible() && item->property("text").toString() == u"Drag to move Orv"_s)
                    return true;
                items.append(item->childItems());
            }
            return false;
        };
        QVERIFY(!tipShown());

        const QPoint over =
            strip->mapToScene(QPointF(strip->width() / 2, strip->height() / 2)).toPoint();
        QTest::mouseMove(f.view->window(), over);
        QTRY_VERIFY(tipShown());
        QTest::mouseMove(f.view->window(), over + QPoint(0, 200));
        QTRY_VERIFY(!tipShown());
    }

    // The action panel opened on a one-row list grows the card to hold all
    // of its rows (the window's shape follows `panelHeight`), and the card
    // is as short as before once it has closed.
    void theActionPanelGrowsAShortCard() {
        Fixture f;
        f.show(u"a"_s, {withActions(u"a"_s, 8)});
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        QQuickItem* frame = f.view->find(u"orv.actionPanelFrame"_s);
        QTRY_VERIFY(f.root()->property("panelHeight").toReal() > 62);
        const qreal oneRow = f.root()->property("panelHeight").toReal();

        f.key(Qt::Key_K, Qt::ControlModifier);
        QTRY_COMPARE(frame->opacity(), 1.0);
        QVERIFY(f.actionPanel()->implicitHeight() > oneRow - 16);
        QCOMPARE(frame->height(), f.actionPanel()->implicitHeight());
        const QRectF inPanel =
            frame->mapRectToItem(f.view->find(u"orv.panel"_s), frame->boundingRect());
        QVERIFY(inPanel.top() >= 0);
        QCOMPARE(f.root()->property("panelHeight").toReal(), inPanel.bottom() + 8);

        f.key(Qt::Key_Escape);
        QTRY_VERIFY(!frame->isVisible());
        QCOMPARE(f.root()->property("panelHeight").toReal(), oneRow);
    }

    void screenshots_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("content");
        for (const QString& theme : {u"light"_s, u"dark"_s}) {
            for (const QString& content :
                 {u"results"_s, u"one-row-menu"_s, u"long-titles"_s, u"empty"_s, u"no-results"_s})
                QTest::addRow("%s, %s", qPrintable(theme), qPrintable(content)) << theme << content;
        }
    }
    void screenshots() {
        QFETCH(QString, theme);
        QFETCH(QString, content);
        Fixture f;
        SearchResultList list;
        QString query = u"o"_s;
        if (content == u"results"_s) {
            auto files = std::make_shared<ShownResult>(u"files"_s, u"Files"_s);
            files->shownSubtitle = u"Applications"_s;
            files->shownIcon = ResultIcon::tile(u"folder"_s, TileTint::Blue);
            files->shownActions = {
                action(u"orv.test.action0"_s, u"Open"_s, Qt::Key_Return, {},
                       u"arrow.up.right.square"_s),
                action(u"orv.test.action1"_s, u"Copy Path"_s, Qt::Key_C,
                       Qt::ControlModifier | Qt::ShiftModifier, u"doc.on.doc"_s),
                action(u"orv.test.action2"_s, u"Show in Files"_s),
                action(u"reveal"_s, u"Move to Trash"_s, Qt::Key_Backspace, Qt::ControlModifier,
                       u"trash"_s),
                action(u"more"_s, u"Get Info"_s),
            };
            auto settings = std::make_shared<ShownResult>(u"settings"_s, u"Orv Settings"_s);
            settings->shownSubtitle = u"Preferences"_s;
            settings->shownIcon = ResultIcon::systemSymbol(u"gearshape.fill"_s);
            settings->shownRowData = DefaultRowData::withBadge(u"System"_s);
            auto calculator = std::make_shared<ShownResult>(u"calc"_s, u"Calculator"_s);
            calculator->shownIcon = ResultIcon::tile(u"command"_s, TileTint::Orange);
            list = {files, settings, calculator};
        } else if (content == u"one-row-menu"_s) {
            // A task found alone: its rail drops what does not fit whole, and
            // the open menu makes the card tall enough for all of it.
            auto task = std::make_shared<ShownResult>(u"task"_s, u"Water the plants"_s);
            task->shownSubtitle = u"Reminders"_s;
            task->shownIcon = ResultIcon::tile(u"checklist"_s, TileTint::Orange);
            task->shownActions = {
                action(u"orv.test.action0"_s, u"Mark as Completed"_s, Qt::Key_Return,
                       Qt::ControlModifier, u"checkmark.circle"_s),
                action(u"orv.test.action1"_s, u"Edit Reminder"_s, Qt::Key_E, Qt::ControlModifier,
                       u"pencil"_s),
                action(u"orv.test.action2"_s, u"Open in Calendar"_s, Qt::Key_O, Qt::ControlModifier,
                       u"calendar"_s),
                action(u"copy"_s, u"Copy Title"_s, Qt::Key_C,
                       Qt::ControlModifier | Qt::ShiftModifier, u"doc.on.doc"_s),
                action(u"delete"_s, u"Delete Reminder"_s, Qt::Key_Backspace, Qt::ControlModifier,
                       u"trash"_s),
                action(u"snooze"_s, u"Snooze for an Hour"_s),
                action(u"later"_s, u"Remind Me Tomorrow"_s),
            };
            list = {task};
        } else if (content == u"long-titles"_s) {
            for (int index = 0; index < 14; ++index) {
                auto row = std::make_shared<ShownResult>(
                    u"long"_s + QString::number(index),
                    u"A very long title number %1 that goes on and on well past the width of "
                    u"the launcher panel's row"_s.arg(index));
                row->shownSubtitle =
                    u"and a subtitle that is just as long, so that both lines are cut short"_s;
                row->shownIcon = ResultIcon::tile(u"doc.text"_s, TileTint::Purple);
                if (index == 0) {
                    row->shownActions = {action(u"a"_s, u"An action with a long title "
                                                        u"that stays on one line"_s),
                                         action(u"b"_s, u"Another"_s)};
                }
                list.append(row);
            }
        } else if (content == u"empty"_s) {
            query.clear();
        } else {
            query = u"zzz"_s;
        }
        f.show(query, list);
        // The desktop's own icons, as the user sees them.
        f.view = std::make_unique<QmlViewFixture>();
        ViewKitServices::install(f.view->engine(), m_icons);
        LauncherPalette::of(f.view->engine())->setThemeID(theme);
        QVERIFY2(f.view->load("import QtQuick\nimport Orv.LauncherViews\n"
                              "Rectangle {\n"
                              "    id: desk\n"
                              "    required property LauncherSearch search\n"
                              "    color: '#6b7f95'\n"
                              "    ContentView { x: 20; y: 20; width: 680; height: 520; "
                              "search: desk.search }\n"
                              "}",
                              {{u"search"_s, QVariant::fromValue(&f.search)}}, QSize(720, 560)),
                 qPrintable(f.view->errors()));
        LauncherPalette::of(f.view->engine())->styleWindow(f.view->window());
        QQuickItem* view = f.view->find(u"orv.contentView"_s);
        QVERIFY(view);
        if (content == u"one-row-menu"_s) {
            view->setProperty("actionPanelOpen", true);
            QTRY_COMPARE(f.view->find(u"orv.actionPanelFrame"_s)->opacity(), 1.0);
        }
        if (content == u"results"_s) {
            view->setProperty("actionPanelOpen", true);
            f.model.toasts().show(u"Copied to Clipboard"_s, u"checkmark.circle.fill"_s);
            QTRY_COMPARE(f.view->find(u"orv.actionPanelFrame"_s)->opacity(), 1.0);
            QTRY_COMPARE(f.view->find(u"orv.toast"_s)->opacity(), 1.0);
        }
        QTest::qWait(300); // the animations settle
        const QString name = u"panel-"_s + theme + u"-"_s + content;
        const QString saved = f.view->saveScreenshot(name);
        QVERIFY(!saved.isEmpty());
        if (qEnvironmentVariableIntValue("ORV_UPDATE_DOC_SCREENSHOT") == 1 &&
            content == u"results"_s && f.view->devicePixelRatio() < 1.5) {
            const QString doc =
                qEnvironmentVariable("ORV_SOURCE_DIR") +
                (theme == u"light"_s ? u"/docs/screenshots/launcher-panel.png"_s
                                     : u"/docs/screenshots/launcher-panel-dark.png"_s);
            QFile::remove(doc);
            QVERIFY(QFile::copy(saved, doc));
        }
        f.clock.advance(LauncherToasts::duration);
        drainEventLoop();
    }

private:
    // One for the whole run, as the application has.
    std::shared_ptr<FreedesktopIcons> m_icons;
};

ORV_GUI_TEST_MAIN(ContentViewTest)
#include "tst_ContentView.moc"
