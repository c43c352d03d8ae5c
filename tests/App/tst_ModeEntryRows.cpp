// SPDX-License-Identifier: GPL-3.0-or-later
// The root row into each feature's mode, as the kit's one row draws what each
// feature registers: its texts, icon, "Tab" badge, measurements and selected
// look.

#include "AgentMode/Results/AgentResultBuilders.h"
#include "Clipboard/Search/ClipboardSearchProvider.h"
#include "Core/Search/ModeEntryResult.h"
#include "LauncherViews/ResultListModel.h"
#include "OrvTest.h"
#include "Platform/linux/FreedesktopIcons.h"
#include "QmlViewFixture.h"
#include "Settings/Mode/SettingsProvider.h"
#include "ViewKit/LauncherKitRows.h"
#include "ViewKit/LauncherPalette.h"
#include "ViewKit/ViewKitServices.h"

#include <QQuickItem>

using namespace Orv;
using namespace Qt::StringLiterals;
using Orv::Testing::QmlViewFixture;

// Takes the ModeEntry each feature builds, wraps it in ModeEntryResult, flattens it with
// ResultListModel::resultMap and loads the kit's row with that map. One test reads texts, sizes
// and colours from the items, selects the row, then checks the painted pixels; the other draws
// four rows on one sheet for a screenshot per theme. Both install the shared icons before loading
// any QML. The metatype declaration lets a ModeEntry travel as a test column.
Q_DECLARE_METATYPE(Orv::ModeEntry)

namespace {

// An agent with a system symbol instead of artwork. The tags in its name would vanish and turn the
// text bold if a label read it as rich text, so the expected title keeps them literally.
Agent scout() {
    Agent agent;
    agent.id = u"orv.agent.scout"_s;
    agent.displayName = u"<b>Scout</b>"_s;
    agent.icon = ResultIcon::systemSymbol(u"terminal"_s);
    agent.runtime = Agent::Runtime::Grok;
    return agent;
}

} // namespace

class ModeEntryRowsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the first test, so every view shares one icon source instead of building
    // its own.
    void initTestCase() { m_icons = std::make_shared<FreedesktopIcons>(); }

    // The entries come from the features' own factory functions, so a change to what a feature
    // registers shows up here as a failed row.
    void everyModeDrawsItsEntry_data() {
        QTest::addColumn<ModeEntry>("entry");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("symbol"); // empty: the agent's artwork
        // Points above and below; whether the selection is outlined.
        QTest::addColumn<int>("padding");
        QTest::addColumn<bool>("outlined");
        QTest::newRow("clipboard")
            << ClipboardSearchProvider::modeEntry(ClipboardSearchProvider::makeMode(), 3)
            << u"Clipboard History"_s << u"Press Tab to browse pasted text, files, and images"_s
            << u"doc.on.clipboard.fill"_s << 6 << false;
        QTest::newRow("settings") << SettingsProvider::modeEntry(SettingsProvider::makeMode())
                                  << u"Settings"_s
                                  << u"Configure Orv \u2014 hotkeys, permissions, themes"_s
                                  << u"gearshape.fill"_s << 7 << true;
        // The empty symbol sends this row down the artwork branch of the test, where the image
        // must load and the symbol must stay hidden.
        QTest::newRow("agent with artwork")
            << agentModeEntry(Agent::codex(), LauncherMode{}) << u"Codex"_s
            << u"Codex · Press Tab to enter Codex mode"_s << QString() << 6 << false;
        // The hint opens with the runtime, "Grok", while the mode is named after the agent; for
        // Codex the two words are the same.
        QTest::newRow("agent with a symbol, markup in its name")
            << agentModeEntry(scout(), LauncherMode{}) << u"<b>Scout</b>"_s
            << u"Grok · Press Tab to enter <b>Scout</b> mode"_s << u"terminal"_s << 6 << false;
    }
    void everyModeDrawsItsEntry() {
        QFETCH(ModeEntry, entry);
        QFETCH(QString, title);
        QFETCH(QString, hint);
        QFETCH(QString, symbol);
        QFETCH(int, padding);
        QFETCH(bool, outlined);
        QmlViewFixture view;
        ViewKitServices::install(view.engine(), m_icons);
        QVERIFY2(view.loadUrl(LauncherKitRows::modeEntry(),
                              {{u"result"_s, ResultListModel::resultMap(ModeEntryResult(entry))},
                               {u"selected"_s, false}},
                              {460, 0}),
                 qPrintable(view.errors()));
        QQuickItem* row = view.root();
        QVERIFY(row->isVisible());

        // Adds the row's common prefix, so "tab.label" finds the item
        // "orv.modeEntryRow.tab.label".
        const auto text = [&](const QString& name) {
            return view.find(u"orv.modeEntryRow."_s + name)->property("text").toString();
        };
        QCOMPARE(text(u"title"_s), title);
        QCOMPARE(text(u"hint"_s), hint);
        QCOMPARE(text(u"tab.label"_s), u"Tab"_s);
        // Outside text is never read as markup.
        for (const QString& name : {u"orv.modeEntryRow.title"_s, u"orv.modeEntryRow.hint"_s})
            QCOMPARE(view.find(name)->property("textFormat").toInt(), int(Qt::PlainText));

        QQuickItem* drawnSymbol = view.find(u"orv.modeEntryRow.symbol"_s);
        QQuickItem* asset = view.find(u"orv.modeEntryRow.asset"_s);
        // Exactly one of the two icon items may show: with "terminal" the symbol is visible and
        // the asset hidden, with an empty symbol the reverse.
        QCOMPARE(drawnSymbol->isVisible(), !symbol.isEmpty());
        QCOMPARE(asset->isVisible(), symbol.isEmpty());
        if (!symbol.isEmpty()) {
            QCOMPARE(drawnSymbol->property("name").toString(), symbol);
            QCOMPARE(drawnSymbol->size(), QSizeF(18, 18));
        } else {
            // Polled rather than compared once, because an Image can still be loading when the row
            // is already up.
            QTRY_COMPARE(asset->property("status").toInt(), 1); // Image.Ready
        }

        // One set of measurements for every mode: 10 points either side and 6
        // above and below a 28-point icon frame (7 for Settings), the badge
        // at the row's end.
        QCOMPARE(row->property("leftPadding").toReal(), 10.0);
        QCOMPARE(row->property("topPadding").toReal(), qreal(padding));
        QCOMPARE(row->property("bottomPadding").toReal(), qreal(padding));
        // Reached through the symbol's parent, which works for artwork rows too, since a hidden
        // item keeps its place in the tree.
        QQuickItem* frame = drawnSymbol->parentItem();
        QCOMPARE(frame->mapToItem(row, QPointF(0, 0)).x(), 10.0);
        QCOMPARE(frame->size(), QSizeF(28, 28));
        QQuickItem* badge = view.find(u"orv.modeEntryRow.tab"_s);
        // Maps the badge's right edge into the row: in a row 460 points wide it must fall at 450.
        QCOMPARE(badge->mapToItem(row, QPointF(badge->width(), 0)).x(), row->width() - 10);

        // Selected, the accent at a quarter fills it; the Settings row is
        // filled with the selected-content colour at 0.18 and outlined with
        // it at 0.46, one point inside its edge. Unselected, nothing shows.
        QQuickItem* fill = view.find(u"orv.modeEntryRow.background"_s);
        // The border is a grouped property whose C++ type is not public, so it is read as a plain
        // QObject through the property system.
        const auto borderColour = [fill] {
            return fill->property("border").value<QObject*>()->property("color").value<QColor>();
        };
        const auto borderWidth = [fill] {
            return fill->property("border").value<QObject*>()->property("width").toReal();
        };
        QCOMPARE(fill->property("radius").toReal(), 6.0);
        QCOMPARE(fill->property("color").value<QColor>().alpha(), 0);
        // Either a zero width or a transparent colour will do, as both draw no outline.
        QVERIFY(borderWidth() == 0 || borderColour().alpha() == 0);
        // Changes the loaded row in place; its bindings update at once. The colours are read
        // straight afterwards, so a fade on selection would make these checks see a value partway.
        row->setProperty("selected", true);
        const LauncherPalette* palette = LauncherPalette::of(view.engine());
        const QColor selected = fill->property("color").value<QColor>();
        if (outlined) {
            QCOMPARE(selected.rgba(), palette->selectionFill().rgba());
            // Rounded to whole percent because a colour may be held in 8-bit steps: 0.18 can
            // become 46/255, about 0.1804, which still gives 18.
            QCOMPARE(qRound(selected.alphaF() * 100), 18);
            QCOMPARE(borderWidth(), 1.0);
            QCOMPARE(borderColour().rgba(), palette->selectionStroke().rgba());
            QCOMPARE(qRound(borderColour().alphaF() * 100), 46);
        } else {
            // rgb() leaves the alpha out, so this compares only the hue with the opaque accent;
            // the next line checks the quarter strength on its own.
            QCOMPARE(selected.rgb(), palette->accent().rgb());
            QCOMPARE(qRound(selected.alphaF() * 100), 25);
            QCOMPARE(borderWidth(), 0.0);
        }
        // On the screen, an outline is a line of its own colour at the edge
        // of the fill; without one the fill reaches the edge.
        const QImage image = view.grab();
        QVERIFY(!image.isNull());
        const qreal ratio = view.devicePixelRatio();
        // The left edge at half height, clear of the rounded corners, whose radius is 6. The image
        // is in device pixels and the scene in points, hence the ratio in the lambda below.
        const QPointF middle = row->mapToScene(QPointF(0, row->height() / 2));
        const auto pixel = [&](qreal x) {
            return image.pixelColor(int((middle.x() + x) * ratio), int(middle.y() * ratio));
        };
        // 0.25 points in lies on a one-point outline, and 4 points in lies on bare fill, short of
        // the icon at 10. At a ratio of 2 these are columns 0 and 8 from the row's edge. They must
        // differ with an outline and match without one.
        QCOMPARE(pixel(0.25) != pixel(4), outlined);
        // Compared as 8-bit ARGB: a colour that passes through QML keeps its
        // channels as floats.
        QCOMPARE(view.find(u"orv.modeEntryRow.title"_s)->property("color").value<QColor>().rgba(),
                 LauncherPalette::of(view.engine())->primaryText().rgba());
    }

    // Every mode's row, the first selected, and an agent's name longer than
    // the row, in the light and dark themes.
    void screenshots_data() { Orv::Testing::addThemeRows(); }
    void screenshots() {
        QFETCH(QString, theme);
        Agent writer = scout();
        writer.displayName = u"Release notes writer for the quarterly platform report and its "
                             u"appendices"_s;
        // The order matters: the sheet selects index 0, so the clipboard row is the one drawn
        // selected.
        const QList<ModeEntry> entries{
            ClipboardSearchProvider::modeEntry(ClipboardSearchProvider::makeMode(), 3),
            SettingsProvider::modeEntry(SettingsProvider::makeMode()),
            agentModeEntry(Agent::codex(), LauncherMode{}),
            agentModeEntry(writer, LauncherMode{}),
        };
        QVariantList results;
        for (const ModeEntry& entry : entries)
            results.append(ResultListModel::resultMap(ModeEntryResult(entry)));
        QmlViewFixture view;
        ViewKitServices::install(view.engine(), m_icons);
        // Set before load, so the sheet and its rows are created with this theme's colours.
        LauncherPalette::of(view.engine())->setThemeID(theme);
        // Eight points of margin on each side leave the rows 544 of the sheet's 560. The delegate
        // declares modelData and index as required, which is how the Repeater hands each row its
        // map and position.
        QVERIFY2(view.load("import QtQuick\nimport Orv.ViewKit\n"
                           "Rectangle { id: sheet; property var results\n"
                           "color: LauncherPalette.dark ? \"#1e1e1e\" : \"#ffffff\"\n"
                           "implicitWidth: 560; implicitHeight: rows.implicitHeight + 16\n"
                           "Column { id: rows; x: 8; y: 8; width: sheet.width - 16; spacing: 2\n"
                           "Repeater { model: sheet.results\n"
                           "ModeEntryRow { required property var modelData\n"
                           "required property int index\n"
                           "width: rows.width; result: modelData; selected: index === 0 } } } }",
                           {{u"results"_s, results}}),
                 qPrintable(view.errors()));
        LauncherPalette::of(view.engine())->styleWindow(view.window());
        // The theme is part of the name, so one theme's picture does not overwrite another's.
        QVERIFY(!view.saveScreenshot(u"mode-entry-rows-"_s + theme).isEmpty());
    }

private:
    // Filled by initTestCase and passed to ViewKitServices::install for each new engine.
    std::shared_ptr<FreedesktopIcons> m_icons;
};

ORV_GUI_TEST_MAIN(ModeEntryRowsTest)
#include "tst_ModeEntryRows.moc"
