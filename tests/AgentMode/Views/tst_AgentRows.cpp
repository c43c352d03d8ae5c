// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/Results/ActiveSessionResult.h"
#include "AgentMode/Results/AgentResultBuilders.h"
#include "AgentMode/Results/SessionHistoryResult.h"
#include "HoverTakers.h"
#include "OrvTest.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/linux/FreedesktopIcons.h"
#include "QmlViewFixture.h"
#include "ScopedHoverEffects.h"
#include "ShownText.h"
#include "ViewKit/LauncherPalette.h"
#include "ViewKit/ViewKitServices.h"

#include <QtQml/qqmlextensionplugin.h>

// Loads each of the agent mode's two result rows by its registered address and checks what it
// draws: icon, texts, colours, size and visibility. Helpers build a real result from an agent or a
// session summary and flatten it into the map a row receives, so the tests cover the result
// classes as well as the QML. Every test makes its own view, installs the view services on its
// engine and only then loads the row; parts are then found by object name. The QML modules are
// static plugins and have to be imported here for their types to be found.
Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ConversationPlugin)
Q_IMPORT_QML_PLUGIN(Orv_AgentModePlugin)

using namespace Orv;
using namespace Qt::StringLiterals;
using Orv::Testing::hoverTakers;
using Orv::Testing::QmlViewFixture;
using Orv::Testing::ScopedHoverEffects;
using Orv::Testing::shownText;

namespace {

// The addresses the agent mode registers its two row renderers under.
const QUrl entryRowUrl(u"qrc:/qt/qml/Orv/ViewKit/ModeEntryRow.qml"_s);
const QUrl sessionRowUrl(u"qrc:/qt/qml/Orv/AgentMode/AgentSessionRow.qml"_s);

// The fixed present for session rows: sessionOf() counts its times back from here and hands the
// same moment to the result, so "5 min. ago" does not depend on the day the test runs.
const QDateTime now = QDateTime(QDate(2026, 3, 14), QTime(12, 0), Qt::UTC);

// The id and the agent name are the display name in lower case, so "Claude" gets the id
// orv.agent.claude. Two agents whose names differ in case alone would share an id.
Agent agentOf(Agent::Runtime runtime, const QString& name, const ResultIcon& icon) {
    Agent agent;
    agent.id = u"orv.agent."_s + name.toLower();
    agent.claudeAgentName = name.toLower();
    agent.displayName = name;
    agent.icon = icon;
    agent.runtime = runtime;
    return agent;
}

// A result as the result list hands it to a renderer (its `result` role).
QVariantMap shown(const SearchResult& result) {
    // A missing renderer key or subtitle becomes an empty string, so these keys are present in the
    // map for every result.
    return {{u"rendererKey"_s, result.rendererKey().value_or(QString())},
            {u"rowData"_s, result.rowData()},
            {u"title"_s, result.title()},
            {u"subtitle"_s, result.subtitle().value_or(QString())},
            {u"icon"_s, QVariant::fromValue(result.icon())}};
}

QVariantMap entryOf(const Agent& agent) {
    return shown(ModeEntryResult(agentModeEntry(agent, LauncherMode{})));
}

// The session starts a day before the fixed present but its last event is minutesAgo old. The
// expected "5 min. ago" therefore also shows that the row dates a session by its last event, not
// by its start.
QVariantMap sessionOf(const QString& firstPrompt, qint64 turnCount, qint64 minutesAgo = 5) {
    JSONLSessionReader::SessionSummary summary;
    summary.id = QUuid(u"6f1c2a4e-0000-4000-8000-00000000002a"_s);
    summary.firstPrompt = firstPrompt;
    summary.startedAt = now.addDays(-1);
    summary.lastEventAt = now.addSecs(-60 * minutesAgo);
    summary.turnCount = turnCount;
    return shown(SessionHistoryResult(
        summary, agentOf(Agent::Runtime::Claude, u"Claude"_s, ResultIcon::asset(u"AgentClaude"_s)),
        true, now));
}

} // namespace

// The agent mode's two result rows, loaded from the addresses they are
// registered under: the entry row's icon by kind, texts and badge; the
// session row's prompt and detail line; both draw nothing for another type.
class AgentRowsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Created once and shared by the views of all tests; each view has its own engine, on which
    // install() registers it.
    void initTestCase() { m_icons = std::make_shared<FreedesktopIcons>(); }

    // A symbol or the agent's artwork; every other kind draws "sparkles".
    void entryRowIcon_data() {
        QTest::addColumn<ResultIcon>("icon");
        QTest::addColumn<QString>("symbol"); // empty: the artwork is drawn
        QTest::newRow("symbol") << ResultIcon::systemSymbol(u"terminal"_s) << u"terminal"_s;
        QTest::newRow("asset") << ResultIcon::asset(u"AgentClaude"_s) << QString();
        // This and the next three kinds cannot be drawn by the entry row itself. They have to fall
        // back to a symbol rather than leave the icon's place blank.
        QTest::newRow("file") << ResultIcon::file(QUrl::fromLocalFile(u"/srv/a.svg"_s))
                              << u"sparkles"_s;
        QTest::newRow("application")
            << ResultIcon::bundleIdentifier(u"org.gnome.Nautilus"_s) << u"sparkles"_s;
        QTest::newRow("tile") << ResultIcon::tile(u"bolt"_s, TileTint::Mint) << u"sparkles"_s;
        QTest::newRow("empty") << ResultIcon::empty() << u"sparkles"_s;
    }
    void entryRowIcon() {
        QFETCH(ResultIcon, icon);
        QFETCH(QString, symbol);
        QmlViewFixture view;
        QVERIFY2(
            load(view, entryRowUrl, entryOf(agentOf(Agent::Runtime::Claude, u"Claude"_s, icon))),
            qPrintable(view.errors()));
        QQuickItem* drawnSymbol = view.find(u"orv.modeEntryRow.symbol"_s);
        QQuickItem* asset = view.find(u"orv.modeEntryRow.asset"_s);
        // Symbol and artwork exclude each other: for each kind of icon one is visible and the
        // other hidden, with an empty expected symbol standing for the artwork.
        QCOMPARE(drawnSymbol->isVisible(), !symbol.isEmpty());
        QCOMPARE(asset->isVisible(), symbol.isEmpty());
        if (!symbol.isEmpty()) {
            QCOMPARE(drawnSymbol->property("name").toString(), symbol);
            QCOMPARE(drawnSymbol->size(), QSizeF(18, 18));
            QVERIFY(drawnSymbol->property("known").toBool());
        } else {
            // The image may still be loading when the row is up, so its status is waited for; the
            // painted size means nothing before that.
            QTRY_COMPARE(asset->property("status").toInt(), 1); // Image.Ready
            QCOMPARE(asset->size(), QSizeF(22, 22));
            // The item's size alone would be 22 even for artwork drawn smaller inside it; the
            // painted width shows that the picture fills the frame from side to side.
            QCOMPARE(asset->property("paintedWidth").toReal(), 22.0);
        }
    }

    // Artwork that does not load leaves its frame empty.
    void missingArtworkDrawsNothing() {
        QmlViewFixture view;
        // Has to be announced before the load that causes the warning. It is also a check: the
        // test fails if the message never comes.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(u"Cannot open: qrc:/orv/assets/Gone.svg$"_s));
        QVERIFY2(load(view, entryRowUrl,
                      entryOf(agentOf(Agent::Runtime::Claude, u"Claude"_s,
                                      ResultIcon::asset(u"Gone"_s)))),
                 qPrintable(view.errors()));
        QQuickItem* asset = view.find(u"orv.modeEntryRow.asset"_s);
        QTRY_COMPARE(asset->property("status").toInt(), 3); // Image.Error
        // An asset that fails is not treated like an undrawable kind of icon: no fallback symbol
        // takes its place.
        QVERIFY(!view.find(u"orv.modeEntryRow.symbol"_s)->isVisible());
    }

    // The name, the runtime's hint and the "Tab" badge; the accent at a
    // quarter while selected.
    void entryRowTexts_data() {
        QTest::addColumn<Agent>("agent");
        QTest::addColumn<QString>("hint");
        // The agent's name differs from its runtime here, which shows where each goes: the hint
        // opens with the runtime, Claude, and names the agent, Reviewer, as the mode to enter.
        QTest::newRow("claude") << agentOf(Agent::Runtime::Claude, u"Reviewer"_s,
                                           ResultIcon::empty())
                                << u"Claude · Press Tab to enter Reviewer mode"_s;
        QTest::newRow("codex") << Agent::codex() << u"Codex · Press Tab to enter Codex mode"_s;
        QTest::newRow("grok") << Agent::grok() << u"Grok · Press Tab to enter Grok mode"_s;
        QTest::newRow("markup stays text")
            << agentOf(Agent::Runtime::Claude, u"<b>Bold</b>"_s, ResultIcon::empty())
            << u"Claude · Press Tab to enter <b>Bold</b> mode"_s;
    }
    void entryRowTexts() {
        QFETCH(Agent, agent);
        QFETCH(QString, hint);
        QmlViewFixture view;
        QVERIFY2(load(view, entryRowUrl, entryOf(agent)), qPrintable(view.errors()));
        QCOMPARE(shownText(view.find(u"orv.modeEntryRow.title"_s)), agent.displayName);
        QCOMPARE(shownText(view.find(u"orv.modeEntryRow.hint"_s)), hint);
        QQuickItem* badge = view.find(u"orv.modeEntryRow.tab"_s);
        QVERIFY(badge->isVisible());
        QCOMPARE(shownText(view.find(u"orv.modeEntryRow.tab.label"_s)), u"Tab"_s);
        // At the row's end, inside its padding.
        QCOMPARE(badge->mapToItem(view.root(), QPointF(badge->width(), 0)).x(),
                 view.root()->width() - 10);
        // Agent names are free text. With automatic format detection a name such as <b>Bold</b>
        // would be shown as bold type instead of as written.
        for (const QString& text : {u"orv.modeEntryRow.title"_s, u"orv.modeEntryRow.hint"_s})
            QCOMPARE(view.find(text)->property("textFormat").toInt(), int(Qt::PlainText));

        QQuickItem* fill = view.find(u"orv.modeEntryRow.background"_s);
        // Unselected, the background is fully transparent, so whatever lies behind the row shows
        // through.
        QCOMPARE(fill->property("color").value<QColor>().alpha(), 0);
        view.root()->setProperty("selected", true);
        // Colour and strength are compared apart: rgb() leaves the alpha out, so the fill must
        // match the accent there, and the alpha is then rounded to whole percent because its
        // stored value is not exactly 0.25.
        const auto selected = fill->property("color").value<QColor>();
        QCOMPARE(selected.rgb(), LauncherPalette::of(view.engine())->accent().rgb());
        QCOMPARE(qRound(selected.alphaF() * 100), 25);
    }

    // "1 turn" without the "s"; the relative date after the dot.
    void sessionRowDetail_data() {
        QTest::addColumn<qint64>("turns");
        QTest::addColumn<QString>("detail");
        // Zero takes the plural; the singular is for exactly one turn.
        QTest::newRow("none") << qint64(0) << u"0 turns · 5 min. ago"_s;
        QTest::newRow("one") << qint64(1) << u"1 turn · 5 min. ago"_s;
        QTest::newRow("two") << qint64(2) << u"2 turns · 5 min. ago"_s;
    }
    void sessionRowDetail() {
        QFETCH(qint64, turns);
        QFETCH(QString, detail);
        QmlViewFixture view;
        QVERIFY2(load(view, sessionRowUrl, sessionOf(u"Fix the flaky test"_s, turns)),
                 qPrintable(view.errors()));
        QCOMPARE(shownText(view.find(u"orv.agent.sessionRow.prompt"_s)), u"Fix the flaky test"_s);
        QCOMPARE(shownText(view.find(u"orv.agent.sessionRow.detail"_s)), detail);
        QCOMPARE(view.find(u"orv.agent.sessionRow.symbol"_s)->property("name").toString(),
                 u"clock.arrow.circlepath"_s);
    }

    // The prompt keeps to one line, cut at the end, whatever it holds; the
    // row is as tall as with a short prompt.
    void sessionRowPromptIsOneLine_data() {
        QTest::addColumn<QString>("prompt");
        // Nine characters repeated 40 times make 360, far more than fits on one line of a row 460
        // wide.
        QTest::newRow("long") << u"Why does "_s.repeated(40);
        QTest::newRow("several lines") << u"First line\nsecond line\nthird"_s;
        QTest::newRow("markup") << u"<h1>big</h1><img src=\"x\">"_s;
    }
    void sessionRowPromptIsOneLine() {
        QFETCH(QString, prompt);
        // A second view with a short prompt gives the height to compare with, so the test holds no
        // fixed number that would change with the font.
        QmlViewFixture shortView;
        QVERIFY2(load(shortView, sessionRowUrl, sessionOf(u"Short"_s, 3)),
                 qPrintable(shortView.errors()));
        QmlViewFixture view;
        QVERIFY2(load(view, sessionRowUrl, sessionOf(prompt, 3)), qPrintable(view.errors()));
        QQuickItem* text = view.find(u"orv.agent.sessionRow.prompt"_s);
        QCOMPARE(text->property("lineCount").toInt(), 1);
        QCOMPARE(text->property("textFormat").toInt(), int(Qt::PlainText));
        // This binds just the prompt with line breaks, which must report that something was cut,
        // as its second and third lines are not shown. For the other prompts the right side is
        // true, so they pass whether cut or not.
        QVERIFY(text->property("truncated").toBool() || !prompt.contains(u'\n'));
        QVERIFY(text->x() + text->width() <= view.root()->width());
        // Rows of uneven height would make the list jump as results change, so no prompt may make
        // its row taller.
        QCOMPARE(view.root()->implicitHeight(), shortView.root()->implicitHeight());
    }

    // Selected: the accent at full strength, white texts, the detail at 0.85.
    void sessionRowSelected() {
        QmlViewFixture view;
        QVERIFY2(load(view, sessionRowUrl, sessionOf(u"Fix it"_s, 2), true),
                 qPrintable(view.errors()));
        const QColor accent = LauncherPalette::of(view.engine())->accent();
        // The whole colour is compared, alpha included, unlike the entry row's fill, which has the
        // accent's colour at a quarter of its strength.
        QCOMPARE(view.find(u"orv.agent.sessionRow.background"_s)->property("color").value<QColor>(),
                 accent);
        QCOMPARE(view.find(u"orv.agent.sessionRow.prompt"_s)->property("color").value<QColor>(),
                 QColor(Qt::white));
        const auto detail =
            view.find(u"orv.agent.sessionRow.detail"_s)->property("color").value<QColor>();
        QCOMPARE(detail.rgb(), QColor(Qt::white).rgb());
        QCOMPARE(qRound(detail.alphaF() * 100), 85);
        // Deselecting the row already loaded shows that its colours follow the property and are
        // not settled once at load.
        view.root()->setProperty("selected", false);
        QCOMPARE(
            view.find(u"orv.agent.sessionRow.prompt"_s)->property("color").value<QColor>().rgba(),
            LauncherPalette::of(view.engine())->primaryText().rgba());
    }

    // Nothing in a session row answers the pointer, so nothing in it takes
    // hover, controls included: a row that did would have the window look
    // through the list for it each frame rows move under a still pointer.
    void sessionRowTakesNoHover() {
        // Declared before the view, so it is in place before the row is built and is undone only
        // after the view is gone.
        const ScopedHoverEffects hoverEffects;
        QmlViewFixture view;
        QVERIFY2(load(view, sessionRowUrl, sessionOf(u"Fix it"_s, 2), true),
                 qPrintable(view.errors()));
        // Comparing with an empty list rather than testing for emptiness makes a failure show what
        // was found.
        QCOMPARE(hoverTakers(view.root()), QStringList());
    }

    // Handed another type of result, a row draws nothing and takes no room.
    void anotherResultDrawsNothing_data() {
        QTest::addColumn<QUrl>("row");
        QTest::addColumn<QVariantMap>("result");
        FakeClock clock;
        AgentSession session(Agent::codex(), clock);
        const QVariantMap active = shown(ActiveSessionResult(session));
        QTest::newRow("entry row, session") << entryRowUrl << sessionOf(u"x"_s, 1);
        QTest::newRow("entry row, active session") << entryRowUrl << active;
        QTest::newRow("session row, entry") << sessionRowUrl << entryOf(Agent::codex());
        QTest::newRow("session row, active session") << sessionRowUrl << active;
        // An empty map has no renderer key or row data at all; the row has to cope with absent
        // values as well as with those of another type.
        QTest::newRow("session row, nothing") << sessionRowUrl << QVariantMap();
    }
    void anotherResultDrawsNothing() {
        QFETCH(QUrl, row);
        QFETCH(QVariantMap, result);
        QmlViewFixture view;
        // Loaded as selected, the harder case: a row that hid its texts alone would still show its
        // selection fill.
        QVERIFY2(load(view, row, result, true), qPrintable(view.errors()));
        QVERIFY(!view.root()->isVisible());
        // Being invisible is not enough: a list that places rows by their implicit height would
        // still leave a gap for this one.
        QCOMPARE(view.root()->implicitHeight(), 0.0);
    }

    // Entry and session rows, selected and not, with long names, in the
    // light and dark themes.
    void screenshots_data() { Orv::Testing::addThemeRows(); }
    void screenshots() {
        QFETCH(QString, theme);
        // Wraps a result and its selection into one list element, which the repeaters below hand
        // to a row as modelData.
        const auto pair = [](const QVariantMap& result, bool selected) {
            return QVariantMap{{u"result"_s, result}, {u"selected"_s, selected}};
        };
        const QVariantList entries{
            pair(entryOf(agentOf(Agent::Runtime::Claude, u"Claude"_s,
                                 ResultIcon::asset(u"AgentClaude"_s))),
                 true),
            pair(entryOf(Agent::codex()), false),
            pair(entryOf(agentOf(Agent::Runtime::Claude,
                                 u"Release notes writer for the quarterly platform report"_s
                                 u" and its appendices"_s,
                                 ResultIcon::systemSymbol(u"doc.text"_s))),
                 false),
            pair(entryOf(agentOf(Agent::Runtime::Grok, u"Scout"_s, ResultIcon::empty())), false),
        };
        // Ages are in minutes: 60 * 26 is 26 hours and 60 * 24 * 40 is 40 days, so the picture
        // shows relative dates beyond the minutes the other tests use. The last prompt is long
        // enough to be cut.
        const QVariantList sessions{
            pair(sessionOf(u"Why does the release build fail since yesterday's merge?"_s, 4), true),
            pair(sessionOf(u"Add a test"_s, 1, 60 * 26), false),
            pair(
                sessionOf(u"Go through every file under Orv/Platform and list each place where a "
                          u"D-Bus answer is read without a bound on its size, then propose a fix"_s,
                          27, 60 * 24 * 40),
                false),
        };
        QmlViewFixture view;
        // The services come first because the document below reads LauncherPalette as it loads.
        // This test calls install() itself since it loads inline QML and does not go through
        // load().
        install(view);
        LauncherPalette::of(view.engine())->setThemeID(theme);
        QVERIFY2(view.load("import QtQuick\nimport Orv.ViewKit\nimport Orv.AgentMode\n"
                           "Rectangle { id: sheet\n"
                           "property var entries; property var sessions\n"
                           "color: LauncherPalette.dark ? \"#1e1e1e\" : \"#ffffff\"\n"
                           "implicitWidth: 560; implicitHeight: rows.implicitHeight + 16\n"
                           "Column { id: rows; x: 8; y: 8; width: sheet.width - 16; spacing: 2\n"
                           "Repeater { model: sheet.entries\n"
                           "ModeEntryRow { required property var modelData\n"
                           "width: rows.width; result: modelData.result;"
                           " selected: modelData.selected } }\n"
                           "Item { width: 1; height: 10 }\n"
                           "Repeater { model: sheet.sessions\n"
                           "AgentSessionRow { required property var modelData\n"
                           "width: rows.width; result: modelData.result;"
                           " selected: modelData.selected } } } }",
                           {{u"entries"_s, entries}, {u"sessions"_s, sessions}}),
                 qPrintable(view.errors()));
        LauncherPalette::of(view.engine())->styleWindow(view.window());
        // No reference picture is compared. The test fails if the sheet does not load or no
        // screenshot is saved; its looks are left to whoever opens the file. The theme in the name
        // keeps one run from overwriting another.
        QVERIFY(!view.saveScreenshot(u"agent-rows-"_s + theme).isEmpty());
    }

private:
    // Must run before anything is loaded into the view, and once for each view, since the services
    // belong to its engine.
    void install(QmlViewFixture& view) { ViewKitServices::install(view.engine(), m_icons); }
    bool load(QmlViewFixture& view, const QUrl& row, const QVariantMap& result,
              bool selected = false) {
        install(view);
        // The row is given a width of 460 and no height, so tests about its height read
        // implicitHeight, the height the row asks for itself.
        return view.loadUrl(row, {{u"result"_s, result}, {u"selected"_s, selected}}, {460, 0});
    }

    std::shared_ptr<FreedesktopIcons> m_icons;
};

ORV_GUI_TEST_MAIN(AgentRowsTest)
#include "tst_AgentRows.moc"
