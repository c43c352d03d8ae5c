// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Search/DefaultRowData.h"
#include "LauncherViews/LauncherSearch.h"
#include "LauncherViews/ResultListModel.h"
#include "OrvTest.h"
#include "Platform/fake/FakeUpdateFramework.h"
#include "Platform/linux/FreedesktopIcons.h"
#include "QmlViewFixture.h"
#include "RowFakes.h"
#include "SearchFakes.h"
#include "ServiceFixture.h"
#include "Shell/Updates/UpdateManager.h"
#include "ViewKit/LauncherPalette.h"
#include "ViewKit/ViewKitServices.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStyleHints>

// Puts the result list, the action panel and the search bar into a known state, draws each in a
// light or dark theme and checks the picture pixel by pixel. A test fills fake models first, then
// installs icons and theme, loads the QML, styles the window and lets pending work settle before
// the grab. compareWithReference() does the grab and the comparison for all of them, and the
// picture's name comes from the test's data row, so rows and reference files must be renamed
// together.
Q_IMPORT_QML_PLUGIN(Orv_LauncherViewsPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)

using namespace Orv;
using namespace Orv::Testing;
using namespace Qt::StringLiterals;

namespace {

// The path hangs on ORV_SOURCE_DIR. Unset, it starts at "/tests/LauncherViews/", so neither the
// QML files nor the pictures are found there.
QString sourceFile(const QString& name) {
    return qEnvironmentVariable("ORV_SOURCE_DIR") + u"/tests/LauncherViews/"_s + name;
}

// Builds a result from just the parts a row displays. Without a badge, shownRowData is left as
// ShownResult made it.
std::shared_ptr<ShownResult> shown(const QString& id, const QString& title,
                                   std::optional<QString> subtitle, ResultIcon icon,
                                   const QString& badge = {}) {
    auto result = std::make_shared<ShownResult>(id, title);
    result->shownSubtitle = std::move(subtitle);
    result->shownIcon = std::move(icon);
    if (!badge.isEmpty())
        result->shownRowData = DefaultRowData::withBadge(badge);
    return result;
}

} // namespace

// Draws result rows, the action panel and the search bar and compares them with the pictures
// checked in under reference/ (the offscreen renderer draws the same pixels every time). Run with
// ORV_UPDATE_REFERENCES=1 to write the pictures after a change of look; look at them before
// checking them in.
class ScreenshotsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        // A caret that does not blink is drawn the same at every grab.
        QGuiApplication::styleHints()->setCursorFlashTime(0);
        m_icons = std::make_shared<FreedesktopIcons>();
        const QString folder = QDir::tempPath() + u"/files"_s;
        QDir().mkpath(folder);
        // Opening for writing creates the empty file, and the temporary QFile closes it at the end
        // of the statement. The "notes.txt" row points its file icon at this path.
        QFile(folder + u"/notes.txt"_s).open(QIODevice::WriteOnly);
        m_file = folder + u"/notes.txt"_s;
    }

    // The two columns also make the picture's name: "light" with empty set gives rows-light-empty,
    // "dark" without it gives rows-dark.
    void rows_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("empty");
        QTest::newRow("light") << u"light"_s << false;
        QTest::newRow("dark") << u"dark"_s << false;
        QTest::newRow("light, empty") << u"light"_s << true;
    }
    void rows() {
        QFETCH(QString, theme);
        QFETCH(bool, empty);
        AppsSearchHarness h;
        SearchResultList results;
        if (!empty) {
            auto agent = shown(u"agent"_s, u"Ask Claude"_s, u"Agent"_s,
                               ResultIcon::tile(u"sparkles"_s, TileTint::Mint));
            // Set by hand, as shown() has no parameter for the action's title.
            agent->actionTitle = u"Enter Mode"_s;
            // The rows differ on purpose: tile, symbol, file and bundle icons, an empty icon, a
            // missing subtitle, texts that must be cut short, and markup that must be drawn as
            // plain characters.
            results = {
                agent,
                shown(u"settings"_s, u"Orv Settings"_s, u"Preferences"_s,
                      ResultIcon::systemSymbol(u"gearshape.fill"_s), u"System"_s),
                shown(u"notes"_s, u"notes.txt"_s, u"~/Documents"_s,
                      ResultIcon::file(QUrl::fromLocalFile(m_file))),
                shown(u"calculator"_s, u"Calculator"_s, std::nullopt,
                      ResultIcon::bundleIdentifier(u"com.apple.calculator"_s)),
                shown(u"long"_s,
                      u"A very long title that goes on and on well past the width of the row"_s,
                      u"and a subtitle that is just as long, so that both lines are cut short"_s,
                      ResultIcon::empty(), u"Quit App"_s),
                shown(u"markup"_s, u"<b>Not bold</b> & <i>not italic</i>"_s, std::nullopt,
                      ResultIcon::tile(u"folder"_s, TileTint::Blue), u"Quicklink"_s),
            };
        }
        h.show(u"q"_s, results);
        // Declared before the view, which gets a pointer to it, so that the view is destroyed
        // first.
        ResultListModel rows(h.model, h.contributions);

        QmlViewFixture view;
        QVERIFY2(loadThemed(view, theme, u"RowList.qml"_s,
                            {{u"rows"_s, QVariant::fromValue(&rows)}}, QSize(480, 300)),
                 qPrintable(view.errors()));
        // File icons become ready some time after the load. A grab before that would differ from
        // run to run.
        for (QQuickItem* icon : view.findAll(u"orv.fileIcon.image"_s))
            QTRY_VERIFY(icon->property("ready").toBool());
        // Checks that the list made one row for each result, which is none at all for the empty
        // picture.
        QCOMPARE(view.findAll(u"orv.result"_s).size(), results.size());

        compareWithReference(view, u"rows-"_s + theme + (empty ? u"-empty"_s : QString()));
    }

    void actionPanel_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("empty");
        QTest::newRow("light") << u"light"_s << false;
        QTest::newRow("dark") << u"dark"_s << false;
        QTest::newRow("light, empty") << u"light"_s << true;
    }
    void actionPanel() {
        QFETCH(QString, theme);
        QFETCH(bool, empty);
        QVariantList actions;
        if (!empty) {
            // The actions cover a key without modifiers, one with two, one with a single modifier
            // and no key at all. The title with tags shows how markup in it is drawn.
            actions = {
                QVariant::fromValue(
                    action(u"open"_s, u"Open"_s, Qt::Key_Return, {}, u"arrow.up.right.square"_s)),
                QVariant::fromValue(action(u"copy"_s, u"Copy Path"_s, Qt::Key_C,
                                           Qt::ControlModifier | Qt::ShiftModifier,
                                           u"doc.on.doc"_s)),
                QVariant::fromValue(action(u"reveal"_s, u"Show in <b>Files</b>"_s)),
                QVariant::fromValue(action(u"trash"_s, u"Move to Trash"_s, Qt::Key_Backspace,
                                           Qt::ControlModifier, u"trash"_s)),
            };
        }
        QmlViewFixture view;
        // The panel is loaded from a string, not a file, so the steps of loadThemed() are repeated
        // here in the same order.
        ViewKitServices::install(view.engine(), m_icons);
        LauncherPalette::of(view.engine())->setThemeID(theme);
        // The sheet is 320 wide and takes its height from the panel, so adding an action changes
        // the size of the picture and needs a new reference. The required property must be passed
        // with the load.
        QVERIFY2(view.load("import QtQuick\nimport Orv.LauncherViews\nimport Orv.ViewKit\n"
                           "Rectangle {\n"
                           "    id: sheet\n"
                           "    required property var actions\n"
                           "    color: LauncherPalette.dark ? '#1e1e1e' : '#ececec'\n"
                           "    implicitWidth: 320\n"
                           "    implicitHeight: panel.implicitHeight\n"
                           "    ActionPanelView { id: panel; anchors.fill: parent; "
                           "actions: sheet.actions; selected: 1 }\n"
                           "}",
                           {{u"actions"_s, actions}}),
                 qPrintable(view.errors()));
        LauncherPalette::of(view.engine())->styleWindow(view.window());
        compareWithReference(view, u"actionPanel-"_s + theme + (empty ? u"-empty"_s : QString()));
    }

    // The field, its placeholder and caret, the selection, a long query,
    // the mode's pill, the prompt's placeholder and the update pill beside
    // each of them, each as the bar first drew them.
    void searchBar_data() {
        // An empty mode means none is entered, "single" a mode with the one-line field and
        // "multiline" one with the prompt.
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("update");
        QTest::newRow("light, placeholder") << u"light"_s << QString() << QString() << false;
        QTest::newRow("dark, placeholder") << u"dark"_s << QString() << QString() << false;
        QTest::newRow("light, selected query") << u"light"_s << QString() << u"notes"_s << false;
        // Scrolled sideways to keep the caret at its end in sight.
        QTest::newRow("dark, long query")
            << u"dark"_s << QString()
            << u"a query far longer than the field, so that it has to scroll past its edge"_s
            << false;
        QTest::newRow("dark, mode") << u"dark"_s << u"single"_s << QString() << false;
        QTest::newRow("light, prompt") << u"light"_s << u"multiline"_s << QString() << false;
        QTest::newRow("light, update") << u"light"_s << QString() << u"notes"_s << true;
        QTest::newRow("dark, mode, update") << u"dark"_s << u"single"_s << QString() << true;
        QTest::newRow("light, prompt, update") << u"light"_s << u"multiline"_s << QString() << true;
    }
    void searchBar() {
        QFETCH(QString, theme);
        QFETCH(QString, mode);
        QFETCH(QString, query);
        QFETCH(bool, update);
        AppsSearchHarness h;
        // The view gets a bare pointer to this service, so the fixture is declared before the view
        // and outlives it.
        ServiceFixture<UpdateManager, FakeUpdateFramework> updates;
        if (update)
            updates.service->noteUpdateFound(u"2.4.1"_s, false);
        LauncherSearch search(h.model, h.contributions);
        if (!mode.isEmpty()) {
            LauncherMode entered = modeOwnedBy(u"orv.apps.search"_s, u"orv.test.mode"_s,
                                               u"Clipboard"_s, mode == u"multiline"_s);
            entered.placeholder = u"Search the clipboard…"_s;
            h.model.enterMode(entered);
        }
        h.show(query, {});

        QmlViewFixture view;
        QVERIFY2(
            loadThemed(view, theme, u"SearchBarHarness.qml"_s,
                       {{u"search"_s, QVariant::fromValue(&search)},
                        {u"updateManager"_s, QVariant::fromValue<QObject*>(updates.service.get())}},
                       QSize(680, 90)),
            qPrintable(view.errors()));
        // The bar takes the focus a turn after loading and selects a query it finds. The caret is
        // therefore placed after this drain, which also drops that selection. Placed earlier, the
        // long query could be drawn selected.
        drainEventLoop();
        h.apps->answerAll();
        QQuickItem* field = view.find(u"orv.searchField"_s);
        // Both rows that search for "notes" are drawn with the text selected.
        if (query == u"notes"_s)
            QMetaObject::invokeMethod(field, "selectAll");
        else
            field->setProperty("cursorPosition", query.size());
        drainEventLoop();
        QCOMPARE(field->property("text").toString(), query);

        // The tag "light, selected query" becomes "light-selected-query". The comma and its space
        // are replaced together first; with single spaces first, the comma would stay in the name.
        compareWithReference(view, u"searchBar-"_s + QString::fromLatin1(QTest::currentDataTag())
                                                         .replace(u", "_s, u"-"_s)
                                                         .replace(u' ', u'-'));
    }

private:
    // Loads the test file `file` into `view`, drawn with the desktop's icons
    // in `theme`, its window styled to match.
    bool loadThemed(QmlViewFixture& view, const QString& theme, const QString& file,
                    const QVariantMap& properties, QSize size) {
        ViewKitServices::install(view.engine(), m_icons);
        LauncherPalette::of(view.engine())->setThemeID(theme);
        // On failure the messages stay in the view, where the callers read them with errors().
        if (!view.loadFile(sourceFile(file), properties, size))
            return false;
        LauncherPalette::of(view.engine())->styleWindow(view.window());
        return true;
    }
    // A failed check returns from this helper only, not from the test that called it. Call it as
    // the last step of a test.
    void compareWithReference(QmlViewFixture& view, QString name) {
        const QString saved = view.saveScreenshot(name);
        QVERIFY(!saved.isEmpty());
        if (view.devicePixelRatio() > 1.5)
            name += u"@2x"_s;
        const QString reference = sourceFile(u"reference/"_s + name + u".png"_s);
        // Only the number 1 turns writing on; unset or not a number reads as 0.
        if (qEnvironmentVariableIntValue("ORV_UPDATE_REFERENCES") == 1) {
            QDir().mkpath(sourceFile(u"reference"_s));
            // QFile::copy() does not overwrite, so the old picture has to go first.
            QFile::remove(reference);
            QVERIFY(QFile::copy(saved, reference));
        }
        const QImage expected(reference);
        QVERIFY2(!expected.isNull(), qPrintable(u"no reference picture "_s + reference));
        // Images of different formats never compare equal in Qt, even with the same pixels, so the
        // drawn one takes the reference's format first.
        const QImage drawn = QImage(saved).convertToFormat(expected.format());
        QVERIFY2(drawn == expected,
                 qPrintable(u"the view looks different from "_s + reference + u"; see "_s + saved));
    }

    std::shared_ptr<FreedesktopIcons> m_icons;
    QString m_file;
};

ORV_GUI_TEST_MAIN(ScreenshotsTest)
#include "tst_Screenshots.moc"
