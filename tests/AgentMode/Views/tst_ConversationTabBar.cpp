// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/AgentProvider.h"
#include "AgentModeFixture.h"
#include "FakeAgentTool.h"
#include "OrvTest.h"
#include "Platform/linux/FreedesktopIcons.h"
#include "QmlViewFixture.h"
#include "ViewKit/LauncherPalette.h"
#include "ViewKit/ViewKitServices.h"

#include <QAccessible>
#include <QQuickItem>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>

Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ConversationPlugin)
Q_IMPORT_QML_PLUGIN(Orv_AgentModePlugin)

using namespace Orv;
using namespace Orv::Testing;
using namespace Qt::StringLiterals;

namespace {

// The bar with a focused, empty text field under it, as the panel has the
// prompt above it; loaded as the panel loads it, from the chrome's source
// and handed the chrome.
const QByteArray barScene = "import QtQuick\nimport Orv.ViewKit\n"
                            "Rectangle { id: scene\n"
                            "property QtObject chrome\n"
                            "color: LauncherPalette.dark ? \"#1e1e1e\" : \"#ececec\"\n"
                            "implicitWidth: 680; implicitHeight: 30\n"
                            "TextEdit { objectName: \"orv.test.prompt\"; y: 29; width: 680;"
                            " height: 1; focus: true }\n"
                            "Loader { width: scene.width; source: scene.chrome.barSource\n"
                            " onLoaded: item.chrome = scene.chrome } }";

// The items named `objectName` anywhere in `item`'s tree, popups included
// when it is the window's content item.
QList<QQuickItem*> itemsNamed(QQuickItem* item, const QString& objectName) {
    QList<QQuickItem*> found;
    if (item->objectName() == objectName)
        found.append(item);
    for (QQuickItem* child : item->childItems())
        found.append(itemsNamed(child, objectName));
    return found;
}

QString accessibleText(QQuickItem* item, QAccessible::Text text) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(item);
    return face ? face->text(text) : u"(none)"_s;
}

// An agent mode with `count` tabs (the last active) and the bar over it.
struct BarFixture {
    FakeAgentTool codex{"ORV_CODEX_PATH"};
    AgentModeHarness harness;
    QmlViewFixture view;

    explicit BarFixture(int count, const QStringList& prompts = {}) {
        harness.enter(Agent::codex());
        for (int tab = 1; tab < count; ++tab)
            harness.provider->newSession();
        for (qsizetype at = 0; at < prompts.size(); ++at)
            harness.provider->tabs().at(at)->session()->beginRun(prompts.at(at));
    }
    bool load() {
        const bool loaded = view.load(
            barScene, {{u"chrome"_s, QVariant::fromValue<QObject*>(&harness.provider->chrome())}});
        // The pointer starts away from the chips. Qt drops a move to where
        // the pointer already is, so it moves twice.
        if (loaded) {
            QTest::mouseMove(view.window(), awayFromTheChips() - QPoint(1, 0));
            QTest::mouseMove(view.window(), awayFromTheChips());
        }
        QCoreApplication::processEvents();
        return loaded;
    }
    // A point of the bar's trailing padding, right of the new-tab button.
    QPoint awayFromTheChips() const { return QPoint(view.window()->width() - 2, 15); }
    AgentProvider& provider() const { return *harness.provider; }
    QList<QQuickItem*> chips() const { return view.findAll(u"orv.tab"_s); }
    // The chip of the tab at `index`.
    QQuickItem* chip(int index) const {
        const QString title = provider().tabs().at(index)->title();
        for (QQuickItem* chip : chips()) {
            if (chip->property("title").toString() == title && chipIndex(chip) == index)
                return chip;
        }
        return nullptr;
    }
    static int chipIndex(QQuickItem* chip) { return chip->parentItem()->property("index").toInt(); }
    QQuickItem* closeButton(QQuickItem* chip) const {
        for (QQuickItem* button : view.findAll(u"orv.tab.close"_s)) {
            if (chip->isAncestorOf(button))
                return button;
        }
        return nullptr;
    }
    static QPoint centreOf(const QQuickItem* item) {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    void moveTo(const QQuickItem* item) {
        // From elsewhere first: a pointer already at that point in an
        // earlier window would bring no move.
        QTest::mouseMove(view.window(), awayFromTheChips() - QPoint(1, 0));
        QTest::mouseMove(view.window(), centreOf(item));
        QCoreApplication::processEvents();
    }
    void click(const QQuickItem* item) {
        QTest::mouseClick(view.window(), Qt::LeftButton, Qt::NoModifier, centreOf(item));
        QCoreApplication::processEvents();
    }
    int visibleDividers() const {
        int shown = 0;
        for (QQuickItem* divider : view.findAll(u"orv.tabDivider"_s))
            shown += divider->isVisible() ? 1 : 0;
        return shown;
    }
    // The chips' accessible values, left to right.
    QString activeDescriptions() const {
        QList<QQuickItem*> shown = chips();
        std::sort(shown.begin(), shown.end(),
                  [](QQuickItem* a, QQuickItem* b) { return chipIndex(a) < chipIndex(b); });
        QStringList states;
        for (QQuickItem* chip : shown)
            states.append(accessibleText(chip, QAccessible::Description));
        return states.join(u' ');
    }
};

} // namespace

class ConversationTabBarTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        m_icons = std::make_shared<FreedesktopIcons>();
        QAccessible::setActive(true);
    }

    // One chip per tab, a divider between two, and the menu of all tabs
    // from five tabs on.
    void chipsDividersAndMenu_data() {
        QTest::addColumn<int>("tabs");
        QTest::addColumn<int>("dividers");
        QTest::addColumn<bool>("menu");
        QTest::newRow("one tab") << 1 << 0 << false;
        QTest::newRow("three tabs") << 3 << 2 << false;
        QTest::newRow("four tabs") << 4 << 3 << false;
        QTest::newRow("five tabs") << 5 << 4 << true;
    }
    void chipsDividersAndMenu() {
        QFETCH(int, tabs);
        QFETCH(int, dividers);
        QFETCH(bool, menu);
        BarFixture f(tabs);
        QVERIFY2(f.load(), qPrintable(f.view.errors()));
        QCOMPARE(f.chips().size(), tabs);
        QCOMPARE(f.visibleDividers(), dividers);
        QCOMPARE(f.view.find(u"orv.tabOverflow"_s)->isVisible(), menu);
        // Only the last, newest tab is active.
        QStringList states(tabs - 1, u"inactive"_s);
        states.append(u"active"_s);
        QCOMPARE(f.activeDescriptions(), states.join(u' '));
        QCOMPARE(accessibleText(f.chip(tabs - 1), QAccessible::Name), u"New chat"_s);
    }

    // An inactive chip's close button shows and works only under the
    // pointer, and closes without selecting; the active chip's always shows.
    void closeButtonOfAnInactiveChip() {
        BarFixture f(3);
        QVERIFY2(f.load(), qPrintable(f.view.errors()));
        const QUuid active = *f.provider().activeTabID();
        const QUuid first = f.provider().tabs().first()->id();
        QQuickItem* chip = f.chip(0);
        QQuickItem* close = f.closeButton(chip);
        QVERIFY(close);
        QTRY_COMPARE(close->opacity(), 0.0);
        QVERIFY(!close->isEnabled());
        QCOMPARE(f.closeButton(f.chip(2))->opacity(), 1.0);

        f.moveTo(chip);
        QTRY_COMPARE(close->opacity(), 1.0);
        QVERIFY(close->isEnabled());
        f.click(close);
        QCOMPARE(f.provider().tabs().size(), qsizetype(2));
        QVERIFY(f.provider().tabs().first()->id() != first);
        QCOMPARE(*f.provider().activeTabID(), active);
        QTRY_COMPARE(f.chips().size(), 2);
    }

    // A click on a chip outside its close button selects it; none of the
    // bar's buttons takes the keyboard from the prompt.
    void clicksSelectAndKeepThePromptFocused() {
        BarFixture f(3);
        QVERIFY2(f.load(), qPrintable(f.view.errors()));
        QQuickItem* prompt = f.view.find(u"orv.test.prompt"_s);
        QVERIFY(prompt->hasActiveFocus());
        QQuickItem* chip = f.chip(0);
        QTest::mouseClick(f.view.window(), Qt::LeftButton, Qt::NoModifier,
                          chip->mapToScene(QPointF(20, chip->height() / 2)).toPoint());
        QCOMPARE(*f.provider().activeTabID(), f.provider().tabs().first()->id());
        QTRY_COMPARE(f.activeDescriptions(), u"active inactive inactive"_s);

        f.click(f.view.find(u"orv.newTab"_s));
        QCOMPARE(f.provider().tabs().size(), qsizetype(4));
        QCOMPARE(*f.provider().activeTabID(), f.provider().tabs().last()->id());
        QVERIFY(prompt->hasActiveFocus());

        QQuickItem* history = f.view.find(u"orv.history"_s);
        f.click(history);
        QCOMPARE(f.provider().viewState(), AgentProvider::ViewState::History);
        QVERIFY(prompt->hasActiveFocus());
    }

    // Rows follow the tabs by insertions and removals, never a reset: the
    // chip of a tab that stays is the same item (and keeps its hover).
    void chipsOutliveOtherTabs_data() {
        QTest::addColumn<int>("closed");
        // Left of the closed chip, a hovered chip stays under the pointer.
        QTest::addColumn<bool>("hoverFirst");
        QTest::newRow("first, inactive") << 0 << false;
        QTest::newRow("middle") << 1 << true;
        QTest::newRow("last, active") << 3 << true;
    }
    void chipsOutliveOtherTabs() {
        QFETCH(int, closed);
        QFETCH(bool, hoverFirst);
        BarFixture f(4);
        QVERIFY2(f.load(), qPrintable(f.view.errors()));
        auto* model =
            f.view.find(u"orv.tabStrip"_s)->property("model").value<QAbstractItemModel*>();
        QVERIFY(model);
        QSignalSpy resets(model, &QAbstractItemModel::modelReset);
        QQuickItem* first = f.chip(0);
        if (hoverFirst) {
            f.moveTo(first);
            QTRY_VERIFY(first->property("hovering").toBool());
        }
        const QList<QQuickItem*> before = f.chips();

        f.provider().closeTab(f.provider().tabs().at(closed)->id());
        f.provider().newSession();
        QCoreApplication::processEvents();

        QCOMPARE(resets.size(), 0);
        QStringList rows;
        QStringList tabs;
        for (int row = 0; row < model->rowCount(); ++row)
            rows.append(model->data(model->index(row, 0), Qt::UserRole + 1).toString());
        for (const ConversationTab* tab : f.provider().tabs())
            tabs.append(tab->id().toString(QUuid::WithoutBraces));
        QCOMPARE(rows, tabs);
        QTRY_COMPARE(f.chips().size(), 4);
        for (int kept = 0; kept < 4; ++kept) {
            if (kept != closed)
                QVERIFY(f.chips().contains(before.at(kept)));
        }
        if (hoverFirst)
            QVERIFY(first->property("hovering").toBool());
    }

    // The history button shows the history view: accent on an accent fill,
    // "active"; a second click returns to the timeline.
    void historyButton() {
        BarFixture f(1);
        QVERIFY2(f.load(), qPrintable(f.view.errors()));
        QQuickItem* history = f.view.find(u"orv.history"_s);
        const auto state = [history] { return accessibleText(history, QAccessible::Description); };
        QCOMPARE(state(), u"inactive"_s);
        QCOMPARE(history->property("fill").value<QColor>().alpha(), 0);
        f.click(history);
        QCOMPARE(f.provider().viewState(), AgentProvider::ViewState::History);
        QCOMPARE(state(), u"active"_s);
        const QColor accent = LauncherPalette::of(f.view.engine())->accent();
        QCOMPARE(history->property("symbolColor").value<QColor>(), accent);
        QColor fill = accent;
        fill.setAlphaF(0.18f);
        QCOMPARE(history->property("fill").value<QColor>().rgba(), fill.rgba());
        f.click(history);
        QCOMPARE(f.provider().viewState(), AgentProvider::ViewState::Timeline);
        QCOMPARE(state(), u"inactive"_s);
    }

    // A chip is 84 to 200 wide; a longer title is cut at the end.
    void chipWidths_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<bool>("elided");
        QTest::newRow("short") << u"Hi"_s << 84.0 << false;
        QTest::newRow("long")
            << u"Why does the release build fail since yesterday's merge of the platform layer?"_s
            << 200.0 << true;
    }
    void chipWidths() {
        QFETCH(QString, title);
        QFETCH(qreal, width);
        QFETCH(bool, elided);
        BarFixture f(2, {title});
        QVERIFY2(f.load(), qPrintable(f.view.errors()));
        QQuickItem* chip = f.chip(0);
        QCOMPARE(chip->property("title").toString(), title);
        QCOMPARE(chip->width(), width);
        QQuickItem* label = nullptr;
        for (QQuickItem* candidate : f.view.findAll(u"orv.tab.title"_s)) {
            if (chip->isAncestorOf(candidate))
                label = candidate;
        }
        QVERIFY(label);
        QCOMPARE(label->property("truncated").toBool(), elided);
        QCOMPARE(label->property("lineCount").toInt(), 1);
    }

    // A title is the tab's first prompt from the moment it is sent.
    void titleFollowsTheFirstPrompt() {
        BarFixture f(2);
        QVERIFY2(f.load(), qPrintable(f.view.errors()));
        f.provider().tabs().first()->session()->beginRun(u"<b>first</b> line\nsecond"_s);
        QTRY_COMPARE(f.chip(0)->property("title").toString(), u"<b>first</b> line"_s);
    }

    // The menu lists every tab, checks the active one and selects.
    void overflowMenu() {
        BarFixture f(5, {u"one"_s, u"two"_s});
        QVERIFY2(f.load(), qPrintable(f.view.errors()));
        f.click(f.view.find(u"orv.tabOverflow"_s));
        QList<QQuickItem*> items;
        QTRY_COMPARE(
            (items = itemsNamed(f.view.window()->contentItem(), u"orv.tabOverflow.item"_s)).size(),
            5);
        QStringList titles;
        QStringList checked;
        for (QQuickItem* item : items) {
            titles.append(item->property("text").toString());
            checked.append(item->property("checked").toBool() ? u"x"_s : u"-"_s);
        }
        QCOMPARE(titles,
                 (QStringList{u"one"_s, u"two"_s, u"New chat"_s, u"New chat"_s, u"New chat"_s}));
        QCOMPARE(checked.join(QString()), u"----x"_s);
        QMetaObject::invokeMethod(items.at(1), "triggered");
        QCOMPARE(*f.provider().activeTabID(), f.provider().tabs().at(1)->id());
    }

    // A new active tab is scrolled to the middle of the strip; the first
    // showing scrolls nothing.
    void scrollsToTheActiveTab() {
        BarFixture f(12);
        QVERIFY2(f.load(), qPrintable(f.view.errors()));
        QQuickItem* strip = f.view.find(u"orv.tabStrip"_s);
        const qreal start = strip->property("contentX").toReal();
        const auto end = [strip] {
            return strip->property("contentWidth").toReal() - strip->width() +
                   strip->property("originX").toReal();
        };
        QVERIFY(end() > start);
        QCOMPARE(strip->property("contentX").toReal(), start);
        auto* scroll = strip->findChild<QObject*>(u"orv.tabStrip.scroll"_s);
        QVERIFY(scroll);
        QVERIFY(!scroll->property("running").toBool());
        f.provider().selectTab(f.provider().tabs().first()->id());
        QTRY_COMPARE(strip->property("contentX").toReal(), start);
        f.provider().newSession();
        QVERIFY(scroll->property("running").toBool());
        QTRY_COMPARE(strip->property("contentX").toReal(), end());
        // Selecting the active tab again moves nothing.
        const qreal shown = strip->property("contentX").toReal();
        f.provider().selectTab(*f.provider().activeTabID());
        QCoreApplication::processEvents();
        QCOMPARE(strip->property("contentX").toReal(), shown);
    }

    // Pictures to look at: five tabs, one title long, the history view on,
    // light and dark (the program runs again at 2x).
    void screenshots_data() { addThemeRows(); }
    void screenshots() {
        QFETCH(QString, theme);
        BarFixture f(5, {u"Why does the release build fail since yesterday's merge?"_s,
                         u"Add a test"_s, u"Bound every D-Bus answer"_s});
        ViewKitServices::install(f.view.engine(), m_icons);
        LauncherPalette::of(f.view.engine())->setThemeID(theme);
        f.provider().selectTab(f.provider().tabs().at(1)->id());
        f.provider().toggleHistory();
        QVERIFY2(f.load(), qPrintable(f.view.errors()));
        LauncherPalette::of(f.view.engine())->styleWindow(f.view.window());
        // The pointer over an inactive chip shows its hover fill.
        QQuickItem* hovered = f.chip(2);
        f.moveTo(hovered);
        QQuickItem* body = itemsNamed(hovered, u"orv.tab.body"_s).constFirst();
        QTRY_COMPARE(body->property("color").value<QColor>(),
                     LauncherPalette::of(f.view.engine())->selectionFill());
        QVERIFY(!f.view.saveScreenshot(u"agent-tab-bar-"_s + theme).isEmpty());
    }

private:
    std::shared_ptr<FreedesktopIcons> m_icons;
};

ORV_GUI_TEST_MAIN(ConversationTabBarTest)
#include "tst_ConversationTabBar.moc"
