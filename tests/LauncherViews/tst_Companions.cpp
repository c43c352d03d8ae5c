// SPDX-License-Identifier: GPL-3.0-or-later
#include "LauncherSearchFixture.h"
#include "OrvTest.h"

#include <QQmlContext>
#include <QQmlProperty>
#include <QSignalSpy>

// Loads one launcher view at a time from a short QML snippet, hands it its inputs as properties
// and checks what it then shows: visibility, texts, geometry and emitted signals. Each `_data`
// function fills the table for the test of the same name, and each table row gets a fresh view
// through `m_view`. Items are reached by object name and read by property name, so a rename in the
// QML shows up here as a failing test, not as a compile error. The empty row's timing runs on the
// harness's clock, which the test moves by hand.
Q_IMPORT_QML_PLUGIN(Orv_LauncherViewsPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)

using namespace Orv;
using namespace Orv::Testing;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Ids and titles both carry the zero-based index, so a chip can be traced back to its action:
// `actions(2)` gives orv.test.action0 "Action 0" and orv.test.action1 "Action 1".
QVariantList actions(int count) {
    QVariantList list;
    for (int index = 0; index < count; ++index) {
        list.append(QVariant::fromValue(action(u"orv.test.action"_s + QString::number(index),
                                               u"Action "_s + QString::number(index))));
    }
    return list;
}

// A variant that holds something else gives a default-made ResultAction, so a wrong signal
// argument fails the comparison of ids instead of crashing.
QString actionId(const QVariant& value) {
    return value.value<ResultAction>().id;
}

// A null item reads as "<missing>", so an item that was not found shows in the failure message and
// is told apart from one whose text is empty.
QString text(QQuickItem* item) {
    return item ? item->property("text").toString() : u"<missing>"_s;
}

} // namespace

// The small views around the result list: the empty row's delayed spinner,
// the action rail and its chips, the footer and the toast.
class CompanionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each data row, so no row sees properties or items left by the one
    // before.
    void init() { m_view = viewWithFakeIcons(); }
    void cleanup() { m_view.reset(); }

    // Each step sets `isSearching` or moves the clock; the row then shows
    // nothing (zero high), "Searching…" or "No results".
    void emptyRowShowsSearchingOnlyAfterTheDelay_data() {
        QTest::addColumn<bool>("startSearching");
        // A number is the milliseconds by which the clock moves; "done" and "search" set
        // `isSearching` to false and true.
        QTest::addColumn<QStringList>("steps");
        // Matched to `steps` by index, so both lists need the same length. An empty string means
        // that the row shows nothing.
        QTest::addColumn<QStringList>("shown");
        // 149 ms is one short of the delay, so the row goes from nothing straight to "No results"
        // and the spinner is never seen.
        QTest::newRow("a search ending within 0.15 s")
            << true << QStringList{u"149"_s, u"done"_s} << QStringList{u""_s, u"No results"_s};
        // 149 + 1 = 150 ms, the first moment at which the spinner is due.
        QTest::newRow("a search running past 0.15 s")
            << true << QStringList{u"149"_s, u"1"_s, u"done"_s}
            << QStringList{u""_s, u"Searching…"_s, u"No results"_s};
        // By the second "100" the clock has moved 200 ms in all but only 100 since the new search,
        // so nothing shows yet; the last 50 make it 150.
        QTest::newRow("a new search restarts the delay")
            << true << QStringList{u"100"_s, u"done"_s, u"search"_s, u"100"_s, u"50"_s}
            << QStringList{u""_s, u"No results"_s, u""_s, u""_s, u"Searching…"_s};
        // Time spent not searching counts for nothing: after 500 idle ms the new search still
        // shows nothing until its own 150 ms are over.
        QTest::newRow("not searching at first")
            << false << QStringList{u"500"_s, u"search"_s, u"150"_s}
            << QStringList{u"No results"_s, u""_s, u"Searching…"_s};
    }
    void emptyRowShowsSearchingOnlyAfterTheDelay() {
        QFETCH(bool, startSearching);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, shown);
        // `search` is built on the harness's model and contributions, so `h` comes first: locals
        // are destroyed in reverse order.
        AppsSearchHarness h;
        LauncherSearch search(h.model, h.contributions);
        QVERIFY2(m_view->load("import Orv.LauncherViews\nEmptyResultsRow { width: 400 }",
                              {{u"isSearching"_s, startSearching},
                               {u"search"_s, QVariant::fromValue(&search)}}),
                 qPrintable(m_view->errors()));
        QQuickItem* row = m_view->root();
        for (qsizetype step = 0; step < steps.size(); ++step) {
            if (steps[step] == u"done"_s)
                row->setProperty("isSearching", false);
            else if (steps[step] == u"search"_s)
                row->setProperty("isSearching", true);
            else {
                drainEventLoop(); // the delay starts on a later turn
                // A wait that starts after this advance would miss it, hence the drain before. The
                // one after lets whatever came due reach the row before it is read.
                h.clock.advance(std::chrono::milliseconds(steps[step].toInt()));
                drainEventLoop();
            }
            const QString expected = shown[step];
            QQuickItem* label = m_view->find(u"orv.emptyRow.text"_s);
            // A hidden label may still hold a text, so visibility decides whether it counts as
            // showing.
            const QString showing = label->isVisible() ? text(label) : QString();
            QVERIFY2(showing == expected, qPrintable(u"after step %1 (%2): \"%3\""_s.arg(step).arg(
                                              steps[step], showing)));
            // Checked both ways: the row has no height exactly when nothing is expected, so a
            // pending search leaves no gap.
            QCOMPARE(row->implicitHeight() == 0, expected.isEmpty());
            // Spinner and symbol are each tied to one text, so both must be hidden during the
            // delay.
            QCOMPARE(m_view->find(u"orv.emptyRow.spinner"_s)->isVisible(),
                     expected == u"Searching…"_s);
            QCOMPARE(m_view->find(u"orv.emptyRow.symbol"_s)->isVisible(),
                     expected == u"No results"_s);
        }
        // A row that goes away leaves no wait behind.
        m_view.reset();
        drainEventLoop();
        // The first case ends its search 1 ms before the wait is due, so a wait that was not
        // cancelled would still be counted here.
        QCOMPARE(h.clock.pendingCount(), 0);
    }

    void railShowsFourChipsThenMore_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("chips");
        QTest::addColumn<bool>("more");
        QTest::newRow("one") << 1 << 1 << false;
        QTest::newRow("four") << 4 << 4 << false;
        // Four is the edge: the fifth action gets no chip, and the label stands in for it.
        QTest::newRow("five") << 5 << 4 << true;
        QTest::newRow("nine") << 9 << 4 << true;
    }
    void railShowsFourChipsThenMore() {
        QFETCH(int, count);
        QFETCH(int, chips);
        QFETCH(bool, more);
        QVERIFY2(m_view->load("import Orv.LauncherViews\nSelectedActionRail { width: 640 }",
                              {{u"actions"_s, actions(count)}}),
                 qPrintable(m_view->errors()));
        // The rail has a chip for each place; those without an action hide.
        QList<QQuickItem*> shown = m_view->findAll(u"orv.actionRail.chip"_s);
        shown.removeIf([](const QQuickItem* chip) { return !chip->isVisible(); });
        QCOMPARE(shown.size(), chips);
        QStringList titles;
        // Compared as a list below, so the order of the chips has to be that of the actions as
        // well.
        for (QQuickItem* title : m_view->findAll(u"orv.actionChip.title"_s)) {
            if (title->isVisible())
                titles.append(text(title));
        }
        QStringList first;
        for (int index = 0; index < chips; ++index)
            first.append(u"Action "_s + QString::number(index));
        QCOMPARE(titles, first);
        QQuickItem* moreLabel = m_view->find(u"orv.actionRail.more"_s);
        QCOMPARE(moreLabel->isVisible(), more);
        QCOMPARE(text(moreLabel), u"Ctrl+K More"_s);

        // A chip runs its own action.
        QSignalSpy invoked(m_view->root(), SIGNAL(invoke(QVariant)));
        // With nine actions this is the fourth chip, so orv.test.action3 is expected and not the
        // last action, orv.test.action8.
        clickItem(*m_view, shown.last());
        QCOMPARE(invoked.size(), 1);
        QCOMPARE(actionId(invoked.first().at(0)),
                 u"orv.test.action"_s + QString::number(chips - 1));
    }

    // Chips that do not fit beside the label are dropped whole, from the
    // first that does not fit on, and "Ctrl+K More" says there are more:
    // a task's "Copy Title" or a contact's "Copy Name" is never shown cut.
    void railDropsChipsThatDoNotFitWhole_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("titles");
        // The counts follow from the width of the chips, so a change to their font, padding or
        // badge can move them.
        QTest::addColumn<int>("chips");
        const QStringList task{u"Mark as Completed"_s, u"Edit Reminder"_s, u"Open in Calendar"_s,
                               u"Copy Title"_s, u"Delete Reminder"_s};
        const QStringList contact{u"Copy Email Address"_s, u"Copy Phone Number"_s,
                                  u"Show in Contacts"_s, u"Copy Name"_s};
        QTest::newRow("a task's five in the panel's row") << 664 << task << 2;
        QTest::newRow("a contact's four in the panel's row") << 664 << contact << 2;
        // All four fit, so 4 < 4 is false and "Ctrl+K More" has to stay hidden.
        QTest::newRow("a contact's four in a wide rail") << 1400 << contact << 4;
        QTest::newRow("none beside the label") << 160 << contact << 0;
    }
    void railDropsChipsThatDoNotFitWhole() {
        QFETCH(int, width);
        QFETCH(QStringList, titles);
        QFETCH(int, chips);
        QVariantList named;
        for (qsizetype index = 0; index < titles.size(); ++index) {
            // Each with a symbol and a shortcut badge, as a task's and a
            // contact's actions have.
            named.append(QVariant::fromValue(action(u"orv.test.action"_s + QString::number(index),
                                                    titles.at(index), Qt::Key(Qt::Key_A + index),
                                                    Qt::ControlModifier | Qt::ShiftModifier,
                                                    u"doc.on.doc"_s)));
        }
        // Given its width, as the row under which it shows gives it.
        QVERIFY2(m_view->load("import QtQuick\nimport Orv.LauncherViews\n"
                              "Item {\n"
                              "    id: host\n"
                              "    required property var actions\n"
                              "    width: " +
                                  QByteArray::number(width) +
                                  "\n    height: 40\n"
                                  "    SelectedActionRail { objectName: 'rail'; width: " +
                                  QByteArray::number(width) + "; actions: host.actions }\n}",
                              {{u"actions"_s, named}}),
                 qPrintable(m_view->errors()));
        QQuickItem* rail = m_view->find(u"rail"_s);
        QVERIFY(rail);
        // The expected counts hold for this width alone, so make sure that the rail really has it.
        QCOMPARE(rail->width(), qreal(width));
        QQuickItem* moreLabel = m_view->find(u"orv.actionRail.more"_s);
        // Retried, as the rail may settle after loading; the positions read below depend on
        // whether the label shows.
        QTRY_COMPARE(moreLabel->isVisible(), chips < titles.size());
        // What is left of the rail for the chips: up to "Ctrl+K More", or its end.
        const qreal room =
            moreLabel->isVisible() ? moreLabel->mapToItem(rail, QPointF()).x() : rail->width();
        QStringList shown;
        for (QQuickItem* chip : m_view->findAll(u"orv.actionRail.chip"_s)) {
            if (!chip->isVisible())
                continue;
            shown.append(text(chip->findChild<QQuickItem*>(u"orv.actionChip.title"_s)));
            // Chip and label are both mapped into the rail's coordinates, as their own positions
            // are relative to their parents.
            const QRectF inRail = chip->mapRectToItem(rail, chip->boundingRect());
            QVERIFY2(inRail.right() <= room,
                     qPrintable(shown.last() + u" ends at "_s + QString::number(inRail.right()) +
                                u", room for "_s + QString::number(room)));
        }
        // The shown titles must be an unbroken start of the list. For the contact at 664 that is
        // the first two: the short "Copy Name" may not slip in after "Show in Contacts" was
        // dropped.
        QCOMPARE(shown, titles.first(chips));
    }

    void chipShowsOnlyWhatTheActionHas_data() {
        QTest::addColumn<bool>("symbol");
        QTest::addColumn<bool>("shortcut");
        QTest::newRow("title only") << false << false;
        QTest::newRow("symbol") << true << false;
        QTest::newRow("shortcut") << false << true;
        QTest::newRow("both") << true << true;
    }
    void chipShowsOnlyWhatTheActionHas() {
        QFETCH(bool, symbol);
        QFETCH(bool, shortcut);
        // The tags would vanish if the title were read as rich text, and the length tempts it to
        // wrap.
        const QString title = u"Copy <b>the</b> whole path of this file to the clipboard"_s;
        // The modifiers are given even without a key, so the badge has to depend on the key alone.
        const ResultAction chipAction =
            action(u"copy"_s, title, shortcut ? std::optional(Qt::Key_C) : std::nullopt,
                   Qt::ControlModifier | Qt::ShiftModifier,
                   symbol ? std::optional(u"doc.on.doc"_s) : std::nullopt);
        QVERIFY2(m_view->load("import Orv.LauncherViews\nActionChip {}",
                              {{u"action"_s, QVariant::fromValue(chipAction)}}),
                 qPrintable(m_view->errors()));
        QQuickItem* symbolItem = m_view->find(u"orv.actionChip.symbol"_s);
        QCOMPARE(symbolItem->isVisible(), symbol);
        if (symbol)
            QCOMPARE(symbolItem->property("name").toString(), u"doc.on.doc"_s);
        QQuickItem* badge = m_view->find(u"orv.actionChip.badge"_s);
        QCOMPARE(badge->isVisible(), shortcut);
        if (shortcut)
            QCOMPARE(text(badge->findChild<QQuickItem*>(u"orv.shortcutBadge.label"_s)),
                     u"Ctrl+Shift+C"_s);
        QQuickItem* titleItem = m_view->find(u"orv.actionChip.title"_s);
        QCOMPARE(text(titleItem), title);
        // The `text` property keeps its tags in any format, so comparing it does not prove that
        // they are drawn as typed; the format does.
        QCOMPARE(titleItem->property("textFormat").toInt(), int(Qt::PlainText));
        QCOMPARE(titleItem->property("lineCount").toInt(), 1);
        // The chip grows with its title rather than wrapping it.
        QVERIFY(m_view->root()->implicitWidth() > titleItem->implicitWidth());
    }

    void footerShowsTheActionsButtonOnlyWithActions_data() {
        QTest::addColumn<bool>("hasActions");
        QTest::newRow("without actions") << false;
        QTest::newRow("with actions") << true;
    }
    void footerShowsTheActionsButtonOnlyWithActions() {
        QFETCH(bool, hasActions);
        QVERIFY2(m_view->load("import Orv.LauncherViews\nActionFooter { width: 680 }",
                              {{u"primaryActionTitle"_s, u"Open <i>Files</i>"_s},
                               {u"hasActions"_s, hasActions}}),
                 qPrintable(m_view->errors()));
        QQuickItem* title = m_view->find(u"orv.actionFooter.title"_s);
        QCOMPARE(text(title), u"Open <i>Files</i>"_s);
        QCOMPARE(title->property("textFormat").toInt(), int(Qt::PlainText));
        QCOMPARE(m_view->find(u"orv.actionFooter.divider"_s)->isVisible(), hasActions);
        QQuickItem* button = m_view->find(u"orv.actionFooter.actions"_s);
        QCOMPARE(button->isVisible(), hasActions);
        if (!hasActions)
            return;
        // ToolTip is an attached property, so its name can be resolved only with the button's QML
        // context.
        QCOMPARE(QQmlProperty(button, u"ToolTip.text"_s, qmlContext(button)).read().toString(),
                 u"Open the Action Panel"_s);
        // C++ knows the root just as a QQuickItem, so the signal is named by its signature as
        // text; a wrong one is noticed only at run time.
        QSignalSpy tapped(m_view->root(), SIGNAL(actionsTapped()));
        clickItem(*m_view, button);
        QCOMPARE(tapped.size(), 1);
    }

    void toastShowsItsTextVerbatim() {
        const LauncherToast toast{QUuid::createUuid(), u"Copied <b>path</b>"_s,
                                  u"checkmark.circle.fill"_s};
        QVERIFY2(m_view->load("import Orv.LauncherViews\nToastView {}",
                              {{u"toast"_s, QVariant::fromValue(toast)}}),
                 qPrintable(m_view->errors()));
        // The name sits on the view's root, by which a search from an enclosing view can find the
        // toast.
        QCOMPARE(m_view->root()->objectName(), u"orv.toast"_s);
        QQuickItem* label = m_view->find(u"orv.toast.text"_s);
        QCOMPARE(text(label), u"Copied <b>path</b>"_s);
        QCOMPARE(label->property("textFormat").toInt(), int(Qt::PlainText));
        QCOMPARE(m_view->find(u"orv.toast.symbol"_s)->property("name").toString(),
                 u"checkmark.circle.fill"_s);
    }

private:
    // Null between `cleanup()` and the next `init()`, and also once the empty row's test has
    // dropped its view early.
    std::unique_ptr<QmlViewFixture> m_view;
};

// A Q_OBJECT class defined in a .cpp file needs its generated .moc included after the class, so
// the include below stays last.
ORV_GUI_TEST_MAIN(CompanionsTest)
#include "tst_Companions.moc"
