// SPDX-License-Identifier: GPL-3.0-or-later
#include "OrvTest.h"
#include "QmlViewFixture.h"
#include "RowFakes.h"

#include <QSignalSpy>

// Drives ActionPanelView, the list of a result's actions, through keys, clicks and its `selected`
// property. Each test loads the view with `actions` and sometimes a starting `selected`, acts on
// it, then reads back the selection, the `invoke` and `cancel` signals and the properties of the
// rows. The view is made anew for each test and data row, so no selection or scroll position
// carries over.
Q_IMPORT_QML_PLUGIN(Orv_LauncherViewsPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)

using namespace Orv;
using namespace Orv::Testing;
using namespace Qt::StringLiterals;

namespace {

const QByteArray panelView = "import Orv.LauncherViews\nActionPanelView {}";

// Ids and titles count from 0, so the number in "orv.test.action2" is also the row's index.
QVariantList actions(int count) {
    QVariantList list;
    for (int index = 0; index < count; ++index) {
        const QString id = u"orv.test.action"_s + QString::number(index);
        list.append(QVariant::fromValue(action(id, u"Action "_s + QString::number(index))));
    }
    return list;
}

// A value holding something other than a ResultAction gives an empty id, which then fails the
// comparison.
QString actionId(const QVariant& value) {
    return value.value<ResultAction>().id;
}

} // namespace

class ActionPanelTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_view = viewWithFakeIcons(); }
    void cleanup() { m_view.reset(); }

    void keys_data() {
        // `start` is the selection the view is loaded with and may be out of range. `selected`,
        // `invoked` and `cancels` are what is expected after all of `keys` have been pressed in
        // order.
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("start");
        QTest::addColumn<QList<Qt::Key>>("keys");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QStringList>("invoked");
        QTest::addColumn<int>("cancels");
        const QString second = u"orv.test.action1"_s;
        QTest::newRow("down") << 3 << 0 << QList{Qt::Key_Down} << 1 << QStringList() << 0;
        QTest::newRow("down on the last row")
            << 3 << 2 << QList{Qt::Key_Down} << 2 << QStringList() << 0;
        QTest::newRow("up on the first row")
            << 3 << 0 << QList{Qt::Key_Up} << 0 << QStringList() << 0;
        // The step is taken first and then held to the rows: 5 - 1 is 4, held to 2. Holding first
        // and stepping after would give 1.
        QTest::newRow("up from out of range")
            << 3 << 5 << QList{Qt::Key_Up} << 2 << QStringList() << 0;
        // 5 + 1 is 6, held to the last row, 2.
        QTest::newRow("down from out of range")
            << 3 << 5 << QList{Qt::Key_Down} << 2 << QStringList() << 0;
        // -4 - 1 is -5, held to the first row, 0.
        QTest::newRow("up from below zero")
            << 3 << -4 << QList{Qt::Key_Up} << 0 << QStringList() << 0;
        QTest::newRow("return in range")
            << 3 << 0 << QList{Qt::Key_Down, Qt::Key_Return} << 1 << QStringList{second} << 0;
        QTest::newRow("enter in range")
            << 3 << 1 << QList{Qt::Key_Enter} << 1 << QStringList{second} << 0;
        // Return neither invokes anything nor pulls the selection back into range: it stays 5.
        QTest::newRow("return out of range")
            << 3 << 5 << QList{Qt::Key_Return} << 5 << QStringList() << 0;
        // The first Return finds no row at 5, Up brings the selection to 2, and only the second
        // Return invokes.
        QTest::newRow("return once back in range")
            << 3 << 5 << QList{Qt::Key_Return, Qt::Key_Up, Qt::Key_Return} << 2
            << QStringList{u"orv.test.action2"_s} << 0;
        QTest::newRow("escape") << 3 << 1 << QList{Qt::Key_Escape} << 1 << QStringList() << 1;
        // With no rows there is no last index to hold to, and the selection must stay 0 and not
        // become -1.
        QTest::newRow("no actions")
            << 0 << 0 << QList{Qt::Key_Down, Qt::Key_Up, Qt::Key_Return} << 0 << QStringList() << 0;
        QTest::newRow("escape without actions")
            << 0 << 0 << QList{Qt::Key_Escape} << 0 << QStringList() << 1;
    }
    void keys() {
        QFETCH(int, count);
        QFETCH(int, start);
        QFETCH(QList<Qt::Key>, keys);
        QFETCH(int, selected);
        QFETCH(QStringList, invoked);
        QFETCH(int, cancels);
        QVERIFY2(m_view->load(panelView, {{u"actions"_s, actions(count)}, {u"selected"_s, start}}),
                 qPrintable(m_view->errors()));
        QQuickItem* panel = m_view->root();
        panel->forceActiveFocus();
        // The signals are declared in QML and have no C++ member to point to, so the spies name
        // them as strings. They must exist before the first key is pressed.
        QSignalSpy invokes(panel, SIGNAL(invoke(QVariant)));
        QSignalSpy cancelled(panel, SIGNAL(cancel()));
        for (const Qt::Key key : keys)
            m_view->keyClick(key);
        QCOMPARE(panel->property("selected").toInt(), selected);
        QStringList invokedIds;
        for (const QList<QVariant>& signal : invokes)
            invokedIds.append(actionId(signal.at(0)));
        QCOMPARE(invokedIds, invoked);
        QCOMPARE(cancelled.size(), cancels);
        QCOMPARE(m_view->find(u"orv.actionPanel.empty"_s)->isVisible(), count == 0);
        // Exactly the highlighted row says so.
        QStringList values;
        for (QQuickItem* row : m_view->findAll(u"orv.action"_s))
            values.append(row->property("accessibleValue").toString());
        QCOMPARE(values.size(), count);
        // A selection out of range, such as 5 of 3 rows, highlights no row at all.
        QCOMPARE(values.count(u"selected"_s), selected >= 0 && selected < count ? 1 : 0);
        if (selected >= 0 && selected < count)
            QCOMPARE(values.indexOf(u"selected"_s), selected);
    }

    // One click does both jobs: it moves the selection from its default to the clicked row and
    // invokes that row's action exactly once, with no key needed.
    void aClickSelectsThenInvokes() {
        QVERIFY2(m_view->load(panelView, {{u"actions"_s, actions(3)}}),
                 qPrintable(m_view->errors()));
        QSignalSpy invokes(m_view->root(), SIGNAL(invoke(QVariant)));
        // The click goes to the window, so the middle of the row is mapped to scene coordinates
        // first.
        QQuickItem* third = m_view->findAll(u"orv.action"_s).at(2);
        QTest::mouseClick(
            m_view->window(), Qt::LeftButton, {},
            third->mapToScene(QPointF(third->width() / 2, third->height() / 2)).toPoint());
        QCOMPARE(m_view->root()->property("selected").toInt(), 2);
        QCOMPARE(invokes.size(), 1);
        QCOMPARE(actionId(invokes.first().at(0)), u"orv.test.action2"_s);
        QCOMPARE(third->property("accessibleValue").toString(), u"selected"_s);
    }

    void rowsShowSymbolTitleAndBadge() {
        const QVariantList list = {
            QVariant::fromValue(action(u"a"_s, u"Copy <b>Path</b>"_s, Qt::Key_C,
                                       Qt::ControlModifier | Qt::ShiftModifier, u"doc.on.doc"_s)),
            QVariant::fromValue(action(u"b"_s, u"Reveal"_s)),
        };
        QVERIFY2(m_view->load(panelView, {{u"actions"_s, list}}), qPrintable(m_view->errors()));
        const QList<QQuickItem*> symbols = m_view->findAll(u"orv.actionRow.symbol"_s);
        QCOMPARE(symbols.at(0)->property("name").toString(), u"doc.on.doc"_s);
        QCOMPARE(symbols.at(1)->property("name").toString(), u"circle.dotted"_s);
        const QList<QQuickItem*> titles = m_view->findAll(u"orv.actionRow.title"_s);
        QCOMPARE(titles.at(0)->property("text").toString(), u"Copy <b>Path</b>"_s);
        // Plain text keeps the tags in a title visible as typed; as rich text "Path" would turn
        // bold.
        QCOMPARE(titles.at(0)->property("textFormat").toInt(), int(Qt::PlainText));
        const QList<QQuickItem*> badges = m_view->findAll(u"orv.actionRow.badge"_s);
        QVERIFY(badges.at(0)->isVisible());
        // The badge draws Qt's ControlModifier as ⌘, after the ⇧ of ShiftModifier.
        QCOMPARE(badges.at(0)
                     ->findChild<QQuickItem*>(u"orv.shortcutBadge.label"_s)
                     ->property("text")
                     .toString(),
                 u"⇧⌘C"_s);
        // An action without a shortcut keeps its badge item, but hidden.
        QVERIFY(!badges.at(1)->isVisible());
    }

    void laterSelectionsScrollTheRowToTheMiddle() {
        // Opened on a row far down, the panel stays at the top: only a later
        // change of the selection scrolls.
        QVERIFY2(m_view->load(panelView, {{u"actions"_s, actions(30)}, {u"selected"_s, 20}}),
                 qPrintable(m_view->errors()));
        // Thirty rows do not stretch the panel beyond this height, so the list has to scroll.
        QCOMPARE(m_view->root()->height(), 320.0);
        auto* list = m_view->find(u"orv.actionPanel.list"_s);
        // The top of the list is at -6, not 0, so this value means it has not scrolled.
        QCOMPARE(list->property("contentY").toReal(), -6.0);
        m_view->root()->forceActiveFocus();
        // Moves the selection from 20 to 21, a row with enough rows on either side to reach the
        // middle.
        m_view->keyClick(Qt::Key_Down);
        // The list creates the row's delegate while the scroll animates: wait for it.
        const auto rowAt = [this](int index) -> QQuickItem* {
            // Looks rows up by their own `index`, since a list creates delegates only for rows
            // near the visible part, and a position in findAll need not be the row's index.
            for (QQuickItem* candidate : m_view->findAll(u"orv.action"_s)) {
                if (candidate->property("index").toInt() == index)
                    return candidate;
            }
            return nullptr;
        };
        QTRY_VERIFY(rowAt(21));
        QQuickItem* row = rowAt(21);
        // Compares the row's middle, in the list's coordinates, with the list's middle. It retries
        // until the scroll has come to rest, and rounding absorbs fractions of a pixel.
        QTRY_COMPARE(qRound(row->mapToItem(list, QPointF(0, row->height() / 2)).y()),
                     qRound(list->height() / 2));
        QCOMPARE(row->property("accessibleValue").toString(), u"selected"_s);
    }

private:
    std::unique_ptr<QmlViewFixture> m_view;
};

ORV_GUI_TEST_MAIN(ActionPanelTest)
#include "tst_ActionPanel.moc"
