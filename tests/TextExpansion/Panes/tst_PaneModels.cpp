// SPDX-License-Identifier: GPL-3.0-or-later
// The snippets and quicklinks settings panes' models: when Save is on and
// what is stored, every step of editing (add, cancel, pencil, save, trash)
// against the store, and the expansion switch over an expander whose start
// fails.

#include "Core/Settings/SettingsStore.h"
#include "LogCapture.h"
#include "OrvTest.h"
#include "Platform/fake/FakeClipboard.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/fake/FakeKeyTap.h"
#include "Platform/fake/FakePasteKeystroke.h"
#include "StoreFiles.h"
#include "TextExpansion/Panes/QuicklinksPaneModel.h"
#include "TextExpansion/Panes/SnippetsPaneModel.h"
#include "TextExpansion/Placeholders/PlaceholderExpander.h"
#include "TextExpansion/Quicklinks/QuicklinkStore.h"
#include "TextExpansion/Snippets/SnippetExpander.h"
#include "TextExpansion/Snippets/SnippetStore.h"

#include <QSet>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace Orv;

namespace {

// A snippets pane over a real store, settings and expander, with fakes for the clock, clipboard,
// keystroke and key tap. Members are built in the order they are declared and destroyed in
// reverse, so each must stay below those it is built from: the environment comes before the
// stores, the expander after its services, the pane last. The pane's callback captures `this`, so
// a fixture must stay where it was built and not be copied or moved.
struct SnippetsPaneFixture {
    Testing::StoreTestEnvironment environment;
    FakeClock clock;
    FakeClipboard clipboard;
    FakePasteKeystroke keystroke;
    FakeKeyTap tap;
    PlaceholderExpander placeholders{clipboard, clock};
    SnippetStore store;
    SettingsStore settings;
    SnippetExpander expander{
        SnippetExpander::Services{tap, store, placeholders, clipboard, keystroke, clock}};
    // Each call of the pane's switch callback, in order, including calls that repeat the value
    // already set. Declared before the pane, whose callback appends to it.
    QList<bool> toggles;
    SnippetsPaneModel pane{
        SnippetsPaneModel::Services{store, settings, expander, [this](bool enabled) {
                                        // Recorded before the expander is touched, so the call
                                        // shows up even when the start fails.
                                        toggles.append(enabled);
                                        // The callback returns nothing, so a failed start can only
                                        // be learned from the expander itself.
                                        if (enabled)
                                            expander.start();
                                        else
                                            expander.stop();
                                    }}};

    // Leaves `names` as the store's snippets, each with a body of its own.
    void useSnippets(const QStringList& names) {
        // A copy of the list, which stays whole while remove() changes the store during the loop.
        // The store may begin with snippets of its own, and tests that count or compare need them
        // gone.
        const QList<Snippet> defaults = store.snippets();
        for (const Snippet& snippet : defaults)
            store.remove(snippet.id);
        // The name "A" gives the trigger ";A" and the body "A body". An empty list of names leaves
        // the store empty.
        for (const QString& name : names)
            store.add({QUuid::createUuid(), name, u";"_s + name, name + u" body"_s});
    }

    QStringList names() const {
        QStringList all;
        for (const Snippet& snippet : store.snippets())
            all.append(snippet.name);
        return all;
    }

    // A set drops duplicates: three snippets of which two share an id give a set of two, and the
    // sizes differ.
    bool idsAreUnique() const {
        QSet<QUuid> ids;
        for (const Snippet& snippet : store.snippets())
            ids.insert(snippet.id);
        return ids.size() == store.snippets().size();
    }

    // The rows that show an editor in place.
    QList<int> editedRows() const {
        // Asks the model by role, as a view would, and collects every match, so a second editor
        // left open by mistake would appear as an extra row.
        QList<int> rows;
        for (int row = 0; row < pane.rowCount(); ++row) {
            if (pane.data(pane.index(row), SnippetsPaneModel::EditingRole).toBool())
                rows.append(row);
        }
        return rows;
    }
};

} // namespace

// Each run of a test slot builds its own environment, store and pane, so rows share no state and
// can run alone or in any order.
class PaneModelsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // In each row `canSave` and `stored` agree: where saving is off, the expected list is empty
    // and the store must stay untouched.
    void snippetSave_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("canSave");
        // What is stored (name, trigger, body); empty when nothing is.
        QTest::addColumn<QStringList>("stored");

        QTest::newRow("a plain snippet") << u"Sig"_s << u";sig"_s << u"Best"_s << true
                                         << QStringList{u"Sig"_s, u";sig"_s, u"Best"_s};
        QTest::newRow("a blank name")
            << u" \n "_s << u";x"_s << u"Best"_s << false << QStringList();
        QTest::newRow("an empty body")
            << u"Sig"_s << u";x"_s << QString() << false << QStringList();
        // The name is judged after trimming, the body as it is: three spaces make a valid body but
        // would be a blank name. The empty trigger shows that a snippet can do without one.
        QTest::newRow("a body of spaces is kept whole")
            << u"Sig"_s << QString() << u"   "_s << true
            << QStringList{u"Sig"_s, QString(), u"   "_s};
        QTest::newRow("white space around name and trigger goes, the body keeps it")
            << u"  Sig \n"_s << u"\t;sig \n"_s << u"\n Best \n"_s << true
            << QStringList{u"Sig"_s, u";sig"_s, u"\n Best \n"_s};
        QTest::newRow("inner spaces stay") << u"My  sig"_s << u"; s"_s << u"b"_s << true
                                           << QStringList{u"My  sig"_s, u"; s"_s, u"b"_s};
    }
    void snippetSave() {
        QFETCH(QString, name);
        QFETCH(QString, trigger);
        QFETCH(QString, body);
        QFETCH(bool, canSave);
        QFETCH(QStringList, stored);
        SnippetsPaneFixture fixture;
        // With the default snippets gone, the count of one and constFirst() below can only mean
        // the snippet saved here.
        fixture.useSnippets({});
        fixture.pane.add();
        fixture.pane.setName(name);
        fixture.pane.setTrigger(trigger);
        fixture.pane.setBody(body);
        QCOMPARE(fixture.pane.canSave(), canSave);
        // Called even when canSave() is false: save() has to refuse by itself and not count on a
        // disabled button.
        fixture.pane.save();
        if (stored.isEmpty()) {
            QVERIFY(fixture.store.snippets().isEmpty());
            // A refused save leaves the editor open, so what was typed is not lost.
            QVERIFY(fixture.pane.isAdding());
            return;
        }
        QCOMPARE(fixture.store.snippets().size(), 1);
        const Snippet& saved = fixture.store.snippets().constFirst();
        QCOMPARE((QStringList{saved.name, saved.trigger, saved.body}), stored);
        QVERIFY(!fixture.pane.isAdding());
        QVERIFY(!fixture.pane.isEditing());
    }

    void quicklinkSave_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("canSave");
        // What is stored (name, keyword, URL); empty when nothing is.
        QTest::addColumn<QStringList>("stored");

        const QString url = u"https://github.com/search?q={argument}"_s;
        QTest::newRow("a plain quicklink")
            << u"GitHub"_s << u"gh"_s << url << true << QStringList{u"GitHub"_s, u"gh"_s, url};
        QTest::newRow("a keyword with a space inside")
            << u"G"_s << u"g h"_s << url << false << QStringList();
        // Only some white space is forgiven: a space after the keyword makes it invalid, whereas
        // the tab before "gh" below is trimmed away and the keyword is stored.
        QTest::newRow("a keyword with a space after")
            << u"G"_s << u"gh "_s << url << false << QStringList();
        QTest::newRow("a keyword in capitals is stored in lower case")
            << u"G"_s << u"GH"_s << url << true << QStringList{u"G"_s, u"gh"_s, url};
        QTest::newRow("a keyword with a tab around is trimmed")
            << u"G"_s << u"\tgh"_s << url << true << QStringList{u"G"_s, u"gh"_s, url};
        QTest::newRow("a blank name") << u"  "_s << u"gh"_s << url << false << QStringList();
        // Trimming leaves nothing of the tab, and a keyword, unlike a snippet's trigger, is
        // required.
        QTest::newRow("a blank keyword") << u"G"_s << u"\t"_s << url << false << QStringList();
        // Only the beginning of the address is checked, so a scheme with no host behind it can be
        // saved.
        QTest::newRow("the scheme alone") << u"G"_s << u"gh"_s << u"https://"_s << true
                                          << QStringList{u"G"_s, u"gh"_s, u"https://"_s};
        QTest::newRow("plain http") << u"G"_s << u"gh"_s << u"http://x"_s << true
                                    << QStringList{u"G"_s, u"gh"_s, u"http://x"_s};
        // The scheme must be in lower case. It is not converted, as a keyword in capitals is, but
        // refused.
        QTest::newRow("the scheme in capitals")
            << u"G"_s << u"gh"_s << u"HTTPS://x"_s << false << QStringList();
        QTest::newRow("another scheme")
            << u"G"_s << u"gh"_s << u"ftp://x"_s << false << QStringList();
        // White space is treated differently at the two ends: before the URL it hides the scheme
        // and blocks saving, after it it is dropped.
        QTest::newRow("a space before the URL")
            << u"G"_s << u"gh"_s << u" https://x"_s << false << QStringList();
        QTest::newRow("spaces after the URL are dropped")
            << u" GitHub "_s << u"gh"_s << u"https://x   "_s << true
            << QStringList{u"GitHub"_s, u"gh"_s, u"https://x"_s};
        // An address typed after a scheme already there: it would open a
        // host named "https".
        QTest::newRow("the scheme twice")
            << u"G"_s << u"gh"_s << u"https://"_s + url << false << QStringList();
        QTest::newRow("the scheme twice, the second without its colon")
            << u"G"_s << u"gh"_s << u"https://https//github.com"_s << false << QStringList();
        // The second scheme is found in either case and need not equal the first: http followed by
        // HTTPS counts as twice.
        QTest::newRow("http, then HTTPS")
            << u"G"_s << u"gh"_s << u"http://HTTPS://x"_s << false << QStringList();
        // Guards the check for a doubled scheme against going too far: "httpbin.org" begins with
        // "http", but no "//" follows it, so it is an ordinary host.
        QTest::newRow("a host that begins like a scheme")
            << u"G"_s << u"gh"_s << u"https://httpbin.org/get"_s << true
            << QStringList{u"G"_s, u"gh"_s, u"https://httpbin.org/get"_s};
    }
    void quicklinkSave() {
        QFETCH(QString, name);
        QFETCH(QString, keyword);
        QFETCH(QString, url);
        QFETCH(bool, canSave);
        QFETCH(QStringList, stored);
        Testing::StoreTestEnvironment environment;
        // Nothing is cleared here, unlike in the snippet tests: the checks for an empty store and
        // for exactly one link rely on a new store holding no quicklinks.
        QuicklinkStore store;
        QuicklinksPaneModel pane(store);
        pane.add();
        // Empty, so an address typed or pasted whole is the address.
        QCOMPARE(pane.url(), QString());
        pane.setName(name);
        pane.setKeyword(keyword);
        pane.setUrl(url);
        QCOMPARE(pane.canSave(), canSave);
        // As with snippets, saving is tried whatever canSave() said, so the refusal itself is
        // tested.
        pane.save();
        if (stored.isEmpty()) {
            QVERIFY(store.links().isEmpty());
            return;
        }
        QCOMPARE(store.links().size(), 1);
        const Quicklink& saved = store.links().constFirst();
        QCOMPARE((QStringList{saved.name, saved.keyword, saved.urlTemplate}), stored);
        // The test never sets an icon, so this is the one a new quicklink gets by default.
        QCOMPARE(saved.icon, u"link"_s);
    }

    // The editor says why an address with its scheme twice cannot be
    // saved, naming the scheme as typed; an address without it says nothing.
    void quicklinkUrlProblem_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("problem");
        const QString https = u"The URL starts with \u201chttps://\u201d twice; keep one"_s;
        QTest::newRow("typed after the scheme")
            << u"https://https://github.com/search?q={argument}"_s << https;
        QTest::newRow("as the browser rewrites it") << u"https://https//github.com"_s << https;
        QTest::newRow("in capitals")
            << u"HTTP://http://x"_s << u"The URL starts with \u201cHTTP://\u201d twice; keep one"_s;
        QTest::newRow("once") << u"https://github.com"_s << QString();
        // A second scheme matters only directly after the first. Further along it is part of the
        // address, as in a query that carries another URL.
        QTest::newRow("a scheme in the query")
            << u"https://example.org/?u=https://x"_s << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void quicklinkUrlProblem() {
        QFETCH(QString, url);
        QFETCH(QString, problem);
        Testing::StoreTestEnvironment environment;
        QuicklinkStore store;
        QuicklinksPaneModel pane(store);
        pane.add();
        // Name and keyword stay blank: the problem depends on the URL alone and does not wait for
        // the rest of the form.
        pane.setUrl(url);
        QCOMPARE(pane.urlProblem(), problem);
    }

    // One sequence through every editing step; after each, the pane's state
    // and the store, and never two snippets with one id.
    void editingSteps_data() {
        // A step is a word, with an argument after a space where it needs one: "type D" sets the
        // name to D, "pencil 1" edits row 1 and "trash 0" removes row 0. Rows count from 0 in the
        // list as it is when the step runs. The other columns give the state after the last step.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QList<int>>("editedRows");

        const QStringList start{u"A"_s, u"B"_s, u"C"_s};
        QTest::newRow("add") << QStringList{u"add"_s} << start << true << QList<int>();
        QTest::newRow("add, cancel")
            << QStringList{u"add"_s, u"cancel"_s} << start << false << QList<int>();
        QTest::newRow("add, type, save appends")
            << QStringList{u"add"_s, u"type D"_s, u"save"_s} << (start + QStringList{u"D"_s})
            << false << QList<int>();
        // The typed D is gone without a question: the names are still A, B and C, and only row 1
        // shows an editor.
        QTest::newRow("pencil while adding closes the new editor")
            << QStringList{u"add"_s, u"type D"_s, u"pencil 1"_s} << start << false << QList<int>{1};
        QTest::newRow("pencil while adding, then save updates in place")
            << QStringList{u"add"_s, u"pencil 1"_s, u"type B2"_s, u"save"_s}
            << QStringList{u"A"_s, u"B2"_s, u"C"_s} << false << QList<int>();
        // The save belongs to row 2, whose values were not changed, and the A2 typed for row 0 was
        // dropped when the second pencil was pressed. So all three names stay as they were.
        QTest::newRow("pencil on a second row drops the first row's change")
            << QStringList{u"pencil 0"_s, u"type A2"_s, u"pencil 2"_s, u"save"_s} << start << false
            << QList<int>();
        QTest::newRow("pencil shows the row's editor")
            << QStringList{u"pencil 2"_s} << start << false << QList<int>{2};
        QTest::newRow("add drops a row's edit")
            << QStringList{u"pencil 0"_s, u"type A2"_s, u"add"_s} << start << true << QList<int>();
        // The edit follows its snippet, not its row number: C is edited in row 2, removing A moves
        // it up, and the open editor is then found in row 1.
        QTest::newRow("trash removes at once, the edit stays")
            << QStringList{u"pencil 2"_s, u"trash 0"_s} << QStringList{u"B"_s, u"C"_s} << false
            << QList<int>{1};
        QTest::newRow("cancel an edit in place")
            << QStringList{u"pencil 1"_s, u"type B2"_s, u"cancel"_s} << start << false
            << QList<int>();
    }
    void editingSteps() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, names);
        QFETCH(bool, adding);
        QFETCH(QList<int>, editedRows);
        SnippetsPaneFixture fixture;
        fixture.useSnippets({u"A"_s, u"B"_s, u"C"_s});
        // Taken before the first step, as the reference for the ids and their order at the end.
        const QList<Snippet> before = fixture.store.snippets();
        for (const QString& step : steps) {
            // Everything after the first space; empty for steps without an argument, such as
            // "add".
            const QString argument = step.section(u' ', 1);
            if (step == "add"_L1) {
                fixture.pane.add();
                // Starting to add must clear the fields, whatever an edit before it had left in
                // them, such as the A2 in "add drops a row's edit".
                QCOMPARE(fixture.pane.name(), QString());
            } else if (step == "cancel"_L1) {
                fixture.pane.cancel();
            } else if (step == "save"_L1) {
                fixture.pane.save();
            } else if (step.startsWith("type"_L1)) {
                fixture.pane.setName(argument);
                // A snippet without a body cannot be saved, so a new one gets a body here. When a
                // row is being edited the body is already filled and is left alone.
                if (fixture.pane.body().isEmpty())
                    fixture.pane.setBody(u"body"_s);
            } else if (step.startsWith("pencil"_L1)) {
                const int row = argument.toInt();
                fixture.pane.edit(row);
                // The editor holds the row's current values.
                QCOMPARE(fixture.pane.name(), fixture.store.snippets().at(row).name);
            } else if (step.startsWith("trash"_L1)) {
                fixture.pane.remove(argument.toInt());
            }
            // Checked after every step and not just at the end, so a duplicate that a later step
            // would remove is still caught.
            QVERIFY(fixture.idsAreUnique());
        }
        QCOMPARE(fixture.names(), names);
        QCOMPARE(fixture.pane.isAdding(), adding);
        QCOMPARE(fixture.editedRows(), editedRows);
        // Saved edits keep their snippet's id and place; new ones come after.
        QList<QUuid> kept;
        // Keeps the ids that are still in the store, in their old order. After "trash 0" these are
        // the ids of B and C.
        for (const Snippet& old : before) {
            if (fixture.store.item(old.id))
                kept.append(old.id);
        }
        QList<QUuid> now;
        // Looks at as many snippets from the front as were kept. After D was appended that is
        // three of four, so the new one is left out. The count cannot exceed the list, as each
        // kept id was just found in the store and ids are unique.
        for (const Snippet& snippet : fixture.store.snippets().first(kept.size()))
            now.append(snippet.id);
        // Equal lists mean that no old snippet was moved or given a new id, and that nothing was
        // inserted before them.
        QCOMPARE(now, kept);
    }

    void theSwitch_savesTheSettingAndShowsTheExpandersError() {
        SnippetsPaneFixture fixture;
        // Has to come before the switch is turned on, since the callback starts the expander right
        // away.
        fixture.tap.failStarts(u"the X server offers no RECORD extension"_s);
        QVERIFY(!fixture.pane.expansionEnabled());
        QSignalSpy changed(&fixture.pane, &SnippetsPaneModel::expansionChanged);
        Testing::LogCapture log;

        fixture.pane.setExpansionEnabled(true);
        // The setting records what the user asked for and stays on although the start fails;
        // isRunning() below tells whether it worked.
        QVERIFY(fixture.settings.record().snippetExpansionEnabled);
        QVERIFY(fixture.pane.expansionEnabled());
        QCOMPARE(fixture.toggles, QList<bool>{true});
        QVERIFY(!fixture.expander.isRunning());
        // The reason given by the key tap is wrapped into a sentence: a lead-in before it and a
        // full stop after it.
        QCOMPARE(fixture.pane.expansionError(),
                 u"Couldn't watch the keyboard: the X server offers no RECORD extension."_s);
        QVERIFY(!changed.isEmpty());

        // Set again to the value it has: nothing written, the hook still runs.
        const int changesBefore = int(changed.size());
        fixture.pane.setExpansionEnabled(true);
        // The callback runs again for the same value, so turning on a switch that is already on
        // gives a failed start another try. The setting and the error stay the same, hence no
        // further signal.
        QCOMPARE(fixture.toggles, (QList<bool>{true, true}));
        QCOMPARE(int(changed.size()), changesBefore);

        fixture.pane.setExpansionEnabled(false);
        QVERIFY(!fixture.settings.record().snippetExpansionEnabled);
        // With the switch off the pane shows no error, although the expander still remembers the
        // last one, as the next check confirms. The pane therefore cannot simply pass lastError()
        // on; it has to take the setting into account.
        QCOMPARE(fixture.pane.expansionError(), QString());
        QVERIFY(fixture.expander.lastError().has_value());
    }
};

// As the test class is declared in this .cpp file, its moc output is included after it.
ORV_TEST_MAIN(PaneModelsTest)
#include "tst_PaneModels.moc"
