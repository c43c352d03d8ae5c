// SPDX-License-Identifier: GPL-3.0-or-later
// The snippets and quicklinks panes drawn over their models: the empty card
// and the editor above an empty list, previews and templates cut to fit,
// Return against Save, pencil and trash on rows, the switch's error line,
// and pictures to look at in light and dark (at 2x under the "_2x" run).

#include "Core/Settings/SettingsStore.h"
#include "LogCapture.h"
#include "OrvTest.h"
#include "Platform/fake/FakeClipboard.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/fake/FakeDesktopIcons.h"
#include "Platform/fake/FakeKeyTap.h"
#include "Platform/fake/FakePasteKeystroke.h"
#include "Platform/linux/FreedesktopIcons.h"
#include "QmlViewFixture.h"
#include "SearchFakes.h"
#include "StoreFiles.h"
#include "TextExpansion/Panes/QuicklinksPaneModel.h"
#include "TextExpansion/Panes/SnippetsPaneModel.h"
#include "TextExpansion/Placeholders/PlaceholderExpander.h"
#include "TextExpansion/Quicklinks/QuicklinkStore.h"
#include "TextExpansion/Snippets/SnippetExpander.h"
#include "TextExpansion/Snippets/SnippetStore.h"
#include "ViewKit/LauncherPalette.h"
#include "ViewKit/ViewKitServices.h"

#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Orv_TextExpansionPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)

using namespace Orv;
using namespace Orv::Testing;
using namespace Qt::StringLiterals;

namespace {

// The pane's place in the settings panel, and a taller one where nothing
// scrolls.
constexpr QSize panelPaneSize(436, 352);
constexpr QSize tallPaneSize(436, 720);

enum class Pane { Snippets, Quicklinks };

} // namespace

Q_DECLARE_METATYPE(Pane)

namespace {

struct Fixture {
    StoreTestEnvironment environment;
    // The expander's line when its start fails.
    LogCapture log;
    FakeClock clock;
    FakeClipboard clipboard;
    FakePasteKeystroke keystroke;
    FakeKeyTap tap;
    PlaceholderExpander placeholders{clipboard, clock};
    SnippetStore snippets;
    QuicklinkStore quicklinks;
    SettingsStore settings;
    SnippetExpander expander{
        SnippetExpander::Services{tap, snippets, placeholders, clipboard, keystroke, clock}};
    SnippetsPaneModel snippetsPane{
        SnippetsPaneModel::Services{snippets, settings, expander, [this](bool enabled) {
                                        if (enabled)
                                            expander.start();
                                        else
                                            expander.stop();
                                    }}};
    QuicklinksPaneModel quicklinksPane{quicklinks};
    std::unique_ptr<QmlViewFixture> view = std::make_unique<QmlViewFixture>();
    Pane pane = Pane::Snippets;
    QString names = u"orv.snippets"_s;

    explicit Fixture(std::shared_ptr<const DesktopIcons> icons = {}) {
        ViewKitServices::install(view->engine(),
                                 icons ? std::move(icons) : std::make_shared<FakeDesktopIcons>());
        // Every test starts from its own lists: no default snippets.
        clear();
    }

    void clear() {
        for (const Snippet& snippet : QList<Snippet>(snippets.snippets()))
            snippets.remove(snippet.id);
        for (const Quicklink& link : QList<Quicklink>(quicklinks.links()))
            quicklinks.remove(link.id);
    }

    bool load(Pane which, QSize size = tallPaneSize) {
        pane = which;
        names = which == Pane::Snippets ? u"orv.snippets"_s : u"orv.quicklinks"_s;
        QObject* model = which == Pane::Snippets ? static_cast<QObject*>(&snippetsPane)
                                                 : static_cast<QObject*>(&quicklinksPane);
        const QByteArray qml = which == Pane::Snippets
                                   ? "import Orv.TextExpansion\nSnippetsPane {}"
                                   : "import Orv.TextExpansion\nQuicklinksPane {}";
        return view->load(qml, {{u"model"_s, QVariant::fromValue(model)}}, size);
    }
    InlineEditorListModel& model() {
        return pane == Pane::Snippets ? static_cast<InlineEditorListModel&>(snippetsPane)
                                      : static_cast<InlineEditorListModel&>(quicklinksPane);
    }
    int storedCount() const {
        return pane == Pane::Snippets ? int(snippets.snippets().size())
                                      : int(quicklinks.links().size());
    }

    QQuickItem* item(const QString& name) const { return view->find(name); }
    // `names` + `suffix`: a piece of the pane loaded.
    QQuickItem* piece(const QString& suffix) const { return item(names + suffix); }
    bool shown(const QString& suffix) const {
        QQuickItem* found = piece(suffix);
        return found && found->isVisible();
    }
    QList<QQuickItem*> visibleRows() const {
        QList<QQuickItem*> rows = view->findAll(names + u".row"_s);
        rows.removeIf([](const QQuickItem* row) { return !row->isVisible(); });
        return rows;
    }
    QList<QQuickItem*> editors() const { return view->findAll(names + u".editor"_s); }
    QQuickItem* inRow(int row, const QString& suffix) const {
        const QList<QQuickItem*> found =
            findItems(visibleRows().at(row), names + u".row"_s + suffix);
        return found.isEmpty() ? nullptr : found.constFirst();
    }
    void click(const QQuickItem* target) {
        QVERIFY(target);
        QTest::mouseClick(
            view->window(), Qt::LeftButton, {},
            target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
        drainEventLoop();
    }
    // Gives the field `field` of the one editor open the keyboard and
    // replaces its text with `text` (with none, only selects it).
    void type(const QString& field, const QString& text) {
        QQuickItem* input = item(names + u".editor."_s + field + u".field"_s);
        if (!input)
            input = item(names + u".editor."_s + field);
        QVERIFY2(input, qPrintable(field));
        input->forceActiveFocus();
        view->keyClick(Qt::Key_A, Qt::ControlModifier);
        view->keyClicks(text);
        drainEventLoop();
    }

    void addSnippet(const QString& name, const QString& trigger, const QString& body) {
        snippets.add({QUuid::createUuid(), name, trigger, body});
    }
    void addQuicklink(const QString& name, const QString& keyword, const QString& url,
                      const QString& icon = u"link"_s) {
        quicklinks.add({QUuid::createUuid(), name, keyword, url, icon});
    }
};

} // namespace

class PaneViewsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Before any fixture moves the data folders: the machine's icon themes.
    void initTestCase() { m_icons = std::make_shared<FreedesktopIcons>(); }

    void emptyCardThenAddShowsTheEditorAboveAnEmptyList_data() {
        QTest::addColumn<Pane>("pane");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("hint");
        QTest::newRow("snippets") << Pane::Snippets << u"No snippets yet"_s
                                  << u"<code>;sig</code> for a signature"_s;
        QTest::newRow("quicklinks")
            << Pane::Quicklinks << u"No quicklinks yet"_s << u"<code>gh</code> for GitHub"_s;
    }
    // With nothing stored the empty card shows; "Add" puts the editor above
    // an empty list card, and Cancel brings the card back with nothing
    // stored.
    void emptyCardThenAddShowsTheEditorAboveAnEmptyList() {
        QFETCH(Pane, pane);
        QFETCH(QString, title);
        QFETCH(QString, hint);
        Fixture f;
        QVERIFY2(f.load(pane), qPrintable(f.view->errors()));
        QVERIFY(f.shown(u".empty"_s));
        QVERIFY(!f.shown(u".list"_s));
        QCOMPARE(f.piece(u".emptyTitle"_s)->property("text").toString(), title);
        // The fixed hint's code runs, and nothing else, come out as code.
        QVERIFY(f.piece(u".emptyHint"_s)->property("text").toString().contains(hint));

        f.click(f.piece(u".add"_s));
        QVERIFY(f.model().isAdding());
        QVERIFY(!f.shown(u".empty"_s));
        QVERIFY(f.shown(u".list"_s));
        QCOMPARE(f.editors().size(), 1);
        QQuickItem* editor = f.editors().constFirst();
        QVERIFY(editor->isVisible());
        QVERIFY(editor->mapToScene(QPointF(0, editor->height())).y() <=
                f.piece(u".list"_s)->mapToScene(QPointF()).y());
        QVERIFY(f.visibleRows().isEmpty());
        // The name field has the keyboard.
        QVERIFY(f.item(f.names + u".editor.name.field"_s)->hasActiveFocus());

        f.click(f.item(f.names + u".editor.cancel"_s));
        QVERIFY(!f.model().isAdding());
        QVERIFY(f.editors().isEmpty());
        QVERIFY(f.shown(u".empty"_s));
        QCOMPARE(f.storedCount(), 0);
    }

    void returnSavesOnlyWhenSaveIsOn_data() {
        QTest::addColumn<Pane>("pane");
        // What is typed before the first Return (Save still off), then what
        // makes it valid, field by field.
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("completion");
        QTest::newRow("snippet: a name without a body")
            << Pane::Snippets << QStringList{u"name"_s, u"Sig"_s}
            << QStringList{u"body"_s, u"Best"_s, u"trigger"_s, u";sig"_s};
        QTest::newRow("snippet: a body with a blank name")
            << Pane::Snippets << QStringList{u"body"_s, u"Best"_s, u"name"_s, u"   "_s}
            << QStringList{u"name"_s, u"Sig"_s};
        const QString url = u"https://github.com/search?q={argument}"_s;
        QTest::newRow("quicklink: a keyword with a space")
            << Pane::Quicklinks
            << QStringList{u"name"_s, u"GitHub"_s, u"keyword"_s, u"g h"_s, u"url"_s, url}
            << QStringList{u"keyword"_s, u"gh"_s};
        QTest::newRow("quicklink: no keyword")
            << Pane::Quicklinks << QStringList{u"name"_s, u"GitHub"_s, u"url"_s, url}
            << QStringList{u"keyword"_s, u"GH"_s};
        QTest::newRow("quicklink: no URL")
            << Pane::Quicklinks << QStringList{u"name"_s, u"GitHub"_s, u"keyword"_s, u"gh"_s}
            << QStringList{u"url"_s, url};
        QTest::newRow("quicklink: the scheme twice")
            << Pane::Quicklinks << QStringList{u"name"_s, u"GitHub"_s, u"keyword"_s,
                                               u"gh"_s,   u"url"_s,    u"https://"_s + url}
            << QStringList{u"url"_s, url};
    }
    // Return in a one-line field saves when Save is on and does nothing
    // while it is off; Save's face follows.
    void returnSavesOnlyWhenSaveIsOn() {
        QFETCH(Pane, pane);
        QFETCH(QStringList, first);
        QFETCH(QStringList, completion);
        Fixture f;
        QVERIFY2(f.load(pane), qPrintable(f.view->errors()));
        f.click(f.piece(u".add"_s));
        for (qsizetype i = 0; i + 1 < first.size(); i += 2)
            f.type(first.at(i), first.at(i + 1));
        QQuickItem* save = f.item(f.names + u".editor.save"_s);
        QVERIFY(!save->isEnabled());
        f.type(u"name"_s, QString());
        f.view->keyClick(Qt::Key_Return);
        drainEventLoop();
        QCOMPARE(f.storedCount(), 0);
        QVERIFY(f.model().isAdding());

        for (qsizetype i = 0; i + 1 < completion.size(); i += 2)
            f.type(completion.at(i), completion.at(i + 1));
        QVERIFY(save->isEnabled());
        f.type(u"name"_s, QString());
        f.view->keyClick(Qt::Key_Return);
        drainEventLoop();
        QCOMPARE(f.storedCount(), 1);
        QVERIFY(!f.model().isAdding());
        QVERIFY(f.editors().isEmpty());
        QCOMPARE(f.visibleRows().size(), 1);
    }

    // A new quicklink made as the README says: the URL field, clicked and
    // typed into, holds the address typed and nothing before it. Typed after
    // a scheme, the address shows the editor's note and Save stays off.
    void aNewQuicklinksUrlIsWhatIsTyped() {
        Fixture f;
        QVERIFY2(f.load(Pane::Quicklinks), qPrintable(f.view->errors()));
        f.click(f.piece(u".add"_s));
        f.type(u"name"_s, u"GitHub"_s);
        f.type(u"keyword"_s, u"gh"_s);
        QQuickItem* problem = f.item(f.names + u".editor.urlProblem"_s);
        QVERIFY(problem);
        QVERIFY(!problem->isVisible());
        f.click(f.item(f.names + u".editor.url.field"_s));
        const QString address = u"https://github.com/search?q={argument}"_s;
        f.view->keyClicks(address);
        drainEventLoop();
        QCOMPARE(f.quicklinksPane.url(), address);
        QVERIFY(f.item(f.names + u".editor.save"_s)->isEnabled());

        f.view->keyClick(Qt::Key_Home);
        f.view->keyClicks(u"https://"_s);
        drainEventLoop();
        QVERIFY(problem->isVisible());
        QCOMPARE(problem->property("text").toString(),
                 u"The URL starts with \u201chttps://\u201d twice; keep one"_s);
        QVERIFY(!f.item(f.names + u".editor.save"_s)->isEnabled());
    }

    // Return in the body starts a new line; it never saves.
    void returnInTheBodyIsANewLine() {
        Fixture f;
        QVERIFY2(f.load(Pane::Snippets), qPrintable(f.view->errors()));
        f.click(f.piece(u".add"_s));
        f.type(u"name"_s, u"Sig"_s);
        f.type(u"body"_s, u"Best"_s);
        f.view->keyClick(Qt::Key_Return);
        f.view->keyClicks(u"Ann"_s);
        drainEventLoop();
        QCOMPARE(f.snippetsPane.body(), u"Best\nAnn"_s);
        QVERIFY(f.snippets.snippets().isEmpty());
        f.click(f.item(u"orv.snippets.editor.save"_s));
        QCOMPARE(f.snippets.snippets().size(), 1);
        QCOMPARE(f.snippets.snippets().constFirst().body, u"Best\nAnn"_s);
    }

    // A body of several lines shows them joined by " ⏎ " in at most two
    // lines, cut at the end; a snippet without a trigger has no chip.
    void multiLinePreview() {
        Fixture f;
        f.addSnippet(u"Address"_s, QString(),
                     u"Ada Lovelace\n12 St James's Square\nLondon SW1Y 4JH\nUnited Kingdom\n"
                     u"Telephone 020 7946 0000\nAda Lovelace\n12 St James's Square"_s);
        f.addSnippet(u"Short"_s, u";s"_s, u"one\ntwo"_s);
        QVERIFY2(f.load(Pane::Snippets, QSize(360, 400)), qPrintable(f.view->errors()));
        QQuickItem* longDetail = f.inRow(0, u".detail"_s);
        QVERIFY(longDetail->property("text").toString().startsWith(
            u"Ada Lovelace \u23CE 12 St James's Square \u23CE London"_s));
        QCOMPARE(longDetail->property("lineCount").toInt(), 2);
        QVERIFY(longDetail->property("truncated").toBool());
        QVERIFY(!f.inRow(0, u".chip"_s)->isVisible());

        QQuickItem* shortDetail = f.inRow(1, u".detail"_s);
        QCOMPARE(shortDetail->property("text").toString(), u"one \u23CE two"_s);
        QCOMPARE(shortDetail->property("lineCount").toInt(), 1);
        QVERIFY(!shortDetail->property("truncated").toBool());
        QVERIFY(f.inRow(1, u".chip"_s)->isVisible());
        QCOMPARE(f.inRow(1, u".chip"_s)->property("text").toString(), u";s"_s);
    }

    // A template longer than the row stays on one line, shortened in the
    // middle.
    void longTemplateIsElidedInTheMiddle() {
        Fixture f;
        const QString longTemplate =
            u"https://www.example.org/a/very/long/path/that/goes/on/and/on/search?query="
            u"{argument}&lang=en&sort=relevance"_s;
        f.addQuicklink(u"Example"_s, u"ex"_s, longTemplate);
        QVERIFY2(f.load(Pane::Quicklinks, QSize(360, 400)), qPrintable(f.view->errors()));
        QQuickItem* detail = f.inRow(0, u".detail"_s);
        QCOMPARE(detail->property("text").toString(), longTemplate);
        QCOMPARE(detail->property("elide").toInt(), int(Qt::ElideMiddle));
        QCOMPARE(detail->property("lineCount").toInt(), 1);
        QVERIFY(detail->property("truncated").toBool());
        QCOMPARE(f.inRow(0, u".chip"_s)->property("text").toString(), u"ex"_s);
    }

    void userTextIsPlain_data() { bothPanes(); }
    // Names, chips and details written like markup show as typed.
    void userTextIsPlain() {
        QFETCH(Pane, pane);
        Fixture f;
        const QString markup = u"<b>bold</b> &amp; <img src=x>"_s;
        f.addSnippet(markup, markup, markup);
        f.addQuicklink(markup, markup, markup);
        QVERIFY2(f.load(pane), qPrintable(f.view->errors()));
        for (const QString& suffix : {u".title"_s, u".chip"_s, u".detail"_s}) {
            QQuickItem* text = f.inRow(0, suffix);
            QCOMPARE(text->property("text").toString(), markup);
            QCOMPARE(text->property("textFormat").toInt(), int(Qt::PlainText));
        }
    }

    void pencilAndTrash_data() { bothPanes(); }
    // Pencil turns its row into an editor with the entry's values, in its
    // place; pencil on another row moves it there; trash removes a row at
    // once.
    void pencilAndTrash() {
        QFETCH(Pane, pane);
        Fixture f;
        for (const QString& name : {u"First"_s, u"Second"_s, u"Third"_s}) {
            f.addSnippet(name, u";"_s + name.toLower(), name + u" body"_s);
            f.addQuicklink(name, name.toLower(), u"https://"_s + name.toLower() + u".org"_s);
        }
        QVERIFY2(f.load(pane), qPrintable(f.view->errors()));
        QCOMPARE(f.visibleRows().size(), 3);
        const qreal secondY = f.visibleRows().at(1)->mapToScene(QPointF()).y();

        f.click(f.inRow(1, u".edit"_s));
        QCOMPARE(f.visibleRows().size(), 2);
        QCOMPARE(f.editors().size(), 1);
        QQuickItem* editor = f.editors().constFirst();
        QCOMPARE(f.item(f.names + u".editor.name.field"_s)->property("text").toString(),
                 u"Second"_s);
        // In place: below the first row, above the third.
        const qreal editorY = editor->mapToScene(QPointF()).y();
        QVERIFY(editorY >= secondY - 2);
        QVERIFY(editorY < f.visibleRows().at(1)->mapToScene(QPointF()).y());

        // Pencil on the third row drops what was typed in the second.
        f.type(u"name"_s, u"Changed"_s);
        f.click(f.inRow(1, u".edit"_s));
        QCOMPARE(f.item(f.names + u".editor.name.field"_s)->property("text").toString(),
                 u"Third"_s);
        f.click(f.item(f.names + u".editor.cancel"_s));
        QCOMPARE(f.visibleRows().size(), 3);
        QCOMPARE(f.inRow(1, u".title"_s)->property("text").toString(), u"Second"_s);

        f.click(f.inRow(0, u".delete"_s));
        QCOMPARE(f.storedCount(), 2);
        QCOMPARE(f.visibleRows().size(), 2);
        QCOMPARE(f.inRow(0, u".title"_s)->property("text").toString(), u"Second"_s);
    }

    // The switch over a key tap that cannot start: it stays on and saved,
    // the expander's error shows in red under it; off hides the line though
    // the error stays.
    void switchShowsTheErrorOnlyWhileOn() {
        Fixture f;
        f.tap.failStarts(u"no RECORD extension"_s);
        QVERIFY2(f.load(Pane::Snippets), qPrintable(f.view->errors()));
        QQuickItem* toggle = f.item(u"orv.snippets.expansionSwitch"_s);
        QVERIFY(!toggle->property("checked").toBool());
        QVERIFY(!f.shown(u".expansionError"_s));

        f.click(toggle);
        QVERIFY(toggle->property("checked").toBool());
        QVERIFY(f.settings.record().snippetExpansionEnabled);
        QVERIFY(f.shown(u".expansionError"_s));
        QCOMPARE(f.piece(u".expansionError"_s)->property("text").toString(),
                 u"Couldn't watch the keyboard: no RECORD extension."_s);

        f.click(toggle);
        QVERIFY(!toggle->property("checked").toBool());
        QVERIFY(!f.settings.record().snippetExpansionEnabled);
        QVERIFY(!f.shown(u".expansionError"_s));
        QVERIFY(f.expander.lastError().has_value());
    }

    // The pane made anew starts idle, whatever the model was doing.
    void aNewPaneStartsIdle() {
        Fixture f;
        f.addQuicklink(u"GitHub"_s, u"gh"_s, u"https://github.com"_s);
        f.quicklinksPane.edit(0);
        QVERIFY2(f.load(Pane::Quicklinks), qPrintable(f.view->errors()));
        QVERIFY(!f.quicklinksPane.isEditing());
        QVERIFY(f.editors().isEmpty());
        QCOMPARE(f.visibleRows().size(), 1);
    }

    // Pictures to look at, drawn at the panel's pane size with the machine's
    // icons, in light and dark: an empty store; long names, a long body and
    // template with the switch's error line; and the editor above the list.
    void screenshots_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<Pane>("pane");
        QTest::addColumn<QString>("state");
        for (const QString& theme : {u"light"_s, u"dark"_s}) {
            for (const QString& state : {u"empty"_s, u"long"_s, u"adding"_s, u"editing"_s}) {
                QTest::newRow(qPrintable(u"snippets-"_s + state + u'-' + theme))
                    << theme << Pane::Snippets << state;
                QTest::newRow(qPrintable(u"quicklinks-"_s + state + u'-' + theme))
                    << theme << Pane::Quicklinks << state;
            }
        }
    }
    void screenshots() {
        QFETCH(QString, theme);
        QFETCH(Pane, pane);
        QFETCH(QString, state);
        Fixture f(m_icons);
        LauncherPalette* palette = LauncherPalette::of(f.view->engine());
        palette->setThemeID(theme);
        if (state != u"empty"_s) {
            f.tap.failStarts(u"no RECORD extension"_s);
            f.snippetsPane.setExpansionEnabled(true);
            f.addSnippet(u"Email signature for the whole team, with the address and the "
                         u"telephone number"_s,
                         u";signature-of-the-whole-team"_s,
                         u"Best regards,\nAda Lovelace\n12 St James's Square, London\n"
                         u"Telephone 020 7946 0000"_s);
            f.addSnippet(u"Today's Date"_s, u";date"_s, u"{date}"_s);
            f.addSnippet(u"No trigger"_s, QString(), u"Typed from the launcher only"_s);
            f.addQuicklink(u"Search the archive of every mailing list of the project at once"_s,
                           u"archive"_s,
                           u"https://lists.example.org/archives/search/all-lists?query="
                           u"{argument}&sort=date&order=descending"_s);
            f.addQuicklink(u"GitHub Search"_s, u"gh"_s,
                           u"https://github.com/search?q={argument}"_s);
            f.addQuicklink(u"Maps"_s, u"map"_s, u"https://maps.example.org/?q={argument}"_s,
                           u"globe"_s);
        }
        QVERIFY2(f.load(pane, panelPaneSize), qPrintable(f.view->errors()));
        palette->styleWindow(f.view->window());
        // The panel's material under the pane, as in the launcher.
        QColor material = palette->thickMaterial();
        material.setAlphaF(1);
        f.view->window()->setColor(material);
        if (state == u"adding"_s)
            f.click(f.piece(u".add"_s));
        if (state == u"editing"_s)
            f.click(f.inRow(1, u".edit"_s));
        drainEventLoop();
        QVERIFY(!f.view->saveScreenshot(QString::fromUtf8(QTest::currentDataTag())).isEmpty());
    }

private:
    // A "pane" column with a row for each pane.
    static void bothPanes() {
        QTest::addColumn<Pane>("pane");
        QTest::newRow("snippets") << Pane::Snippets;
        QTest::newRow("quicklinks") << Pane::Quicklinks;
    }

    std::shared_ptr<FreedesktopIcons> m_icons;
};

ORV_GUI_TEST_MAIN(PaneViewsTest)
#include "tst_PaneViews.moc"
