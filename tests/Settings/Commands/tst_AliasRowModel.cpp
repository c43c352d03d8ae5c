// SPDX-License-Identifier: GPL-3.0-or-later
// The Commands pane's rows over a real alias store in the test's folder
// ("aliases.json" read back from disk): what keystrokes, Return and the clear
// button store and show, and the filter.

#include "Core/Commands/CommandAliasStore.h"
#include "Core/Commands/CommandRegistry.h"
#include "Core/Storage/StoreFolder.h"
#include "OrvTest.h"
#include "SearchFakes.h"
#include "Settings/Commands/AliasRowModel.h"
#include "StoreFiles.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

using namespace Orv;
using namespace Orv::Testing;
using namespace Qt::StringLiterals;

namespace {

using Aliases = QMap<QString, QString>;

// Compared as strings the ids run "orv.focus.start", "orv.google.search", "orv.mail.compose", so
// the rows come as focus, google, compose and not in the order declared here.
const QString compose = u"orv.mail.compose"_s;
const QString google = u"orv.google.search"_s;
const QString focus = u"orv.focus.start"_s;

// A command the command list leaves out.
class UnlistedCommand final : public RecordingCommand {
public:
    UnlistedCommand()
        : RecordingCommand("orv.settings.hidden") {}
    bool showsInCommandList() const override { return false; }
};

// Three listed commands (shown in id order: focus, google, compose) and one
// that is not listed, an alias store that starts from `initial` on disk, and
// the rows over them.
struct Fixture {
    // Order matters: the file has to be on disk before the store is made, or `initial` would not
    // be there to load, and the commands have to be registered before reload() takes them into the
    // rows.
    explicit Fixture(const Aliases& initial = {}) {
        QJsonObject object;
        // The file maps each alias to its command's id, as in {"zz": "orv.mail.compose"}. One
        // command may therefore own several aliases, but one alias has only one command.
        for (auto it = initial.cbegin(); it != initial.cend(); ++it)
            object.insert(it.key(), it.value());
        if (!initial.isEmpty())
            writeFileBytes(storePath(), QJsonDocument(object).toJson());
        aliases = std::make_unique<CommandAliasStore>();
        // Registered in the reverse of id order, so a test that sees focus, google, compose knows
        // the rows were sorted and did not just keep the order of registration.
        registry.registerCommand(
            std::make_shared<RecordingCommand>(CommandID(compose), u"Compose Mail"_s));
        registry.registerCommand(
            std::make_shared<RecordingCommand>(CommandID(google), u"Search Google"_s));
        registry.registerCommand(
            std::make_shared<RecordingCommand>(CommandID(focus), u"Start Focus"_s));
        registry.registerCommand(std::make_shared<UnlistedCommand>());
        rows = std::make_unique<AliasRowModel>(registry, *aliases);
        rows->reload();
    }
    static QString storePath() { return StoreFolder::filePath(u"aliases.json"); }

    // Looks the row up afresh on each call, because a filter or a reload moves the rows. The
    // result is -1 when the command has no row, either filtered out or not listed.
    int rowOf(const QString& id) const {
        for (int row = 0; row < rows->rowCount(); ++row) {
            if (role(row, AliasRowModel::CommandIDRole) == id)
                return row;
        }
        return -1;
    }
    // A role without a value reads as an empty string here, so tests compare "no alias" with
    // QString().
    QString role(int row, AliasRowModel::Role name) const {
        return rows->data(rows->index(row), name).toString();
    }
    QString draft(const QString& id) const { return role(rowOf(id), AliasRowModel::DraftRole); }
    QStringList shownIDs() const {
        QStringList ids;
        for (int row = 0; row < rows->rowCount(); ++row)
            ids << role(row, AliasRowModel::CommandIDRole);
        return ids;
    }
    // Types `text` into the field of `id` one character at a time, as the
    // field would: each keystroke adds to what the field shows then.
    void type(const QString& id, const QString& text) {
        // The draft is read again for every character because the model may have changed what was
        // typed. For "GM", once the field shows "g" the second keystroke sends "gM", not "GM".
        for (const QChar character : text)
            rows->setDraft(rowOf(id), draft(id) + character);
    }
    // Runs `steps` on the field of `id`: "type:TEXT", "select:TEXT" (the
    // field's whole text replaced by TEXT, as typing over a selection),
    // "return" or "clear".
    void run(const QString& id, const QStringList& steps) {
        // The text after the prefix (5 characters for "type:", 7 for "select:") is taken
        // untrimmed, so "type:gm " does type the trailing space. A step of another form does
        // nothing.
        for (const QString& step : steps) {
            if (step.startsWith(u"type:"))
                type(id, step.mid(5));
            else if (step.startsWith(u"select:"))
                rows->setDraft(rowOf(id), step.mid(7));
            else if (step == u"return")
                rows->submit(rowOf(id));
            else if (step == u"clear")
                rows->clear(rowOf(id));
        }
    }
    // "aliases.json" as written.
    Aliases onDisk() const {
        // Lets pending writes finish first; otherwise the file could still hold the state before
        // the last keystroke.
        finishTurnAndWrites();
        Aliases written;
        const QJsonObject object = QJsonDocument::fromJson(readFileBytes(storePath())).object();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it)
            written.insert(it.key(), it.value().toString());
        return written;
    }

    // Declared first so that the test's folder is set up before the store is made and is torn down
    // after it. The rows come last because they are built on the registry and the store, and so go
    // before both.
    StoreTestEnvironment environment;
    CommandRegistry registry;
    // A pointer, since the store can only be made once the constructor's body has written the
    // file.
    std::unique_ptr<CommandAliasStore> aliases;
    std::unique_ptr<AliasRowModel> rows;
};

} // namespace

class AliasRowModelTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keystrokesStoreAtOnce_data() {
        QTest::addColumn<Aliases>("initial");
        QTest::addColumn<QStringList>("steps"); // on the Compose Mail row
        QTest::addColumn<QString>("draft");
        // The whole content of the file, alias to command id, so a leftover alias fails the row as
        // much as a missing one.
        QTest::addColumn<Aliases>("stored");
        QTest::addColumn<QString>("googleDraft");

        const Aliases none;
        const Aliases composeZz{{u"zz"_s, compose}};
        QTest::newRow("capitals are stored and shown in lower case")
            << none << QStringList{u"type:GM"_s} << u"gm"_s << Aliases{{u"gm"_s, compose}}
            << QString();
        QTest::newRow("a trailing space stays in the field only")
            << none << QStringList{u"type:gm "_s} << u"gm "_s << Aliases{{u"gm"_s, compose}}
            << QString();
        QTest::newRow("inner spaces are kept") << none << QStringList{u"type:gm x"_s} << u"gm x"_s
                                               << Aliases{{u"gm x"_s, compose}} << QString();
        // Compare with the next row: with no alias to remove, the blanks are just an unfinished
        // draft and stay. Once they replace "zz", the alias is removed and the field empties with
        // it.
        QTest::newRow("spaces only, no alias before: nothing stored, the field keeps them")
            << none << QStringList{u"type:  "_s} << u"  "_s << none << QString();
        QTest::newRow("spaces only over a stored alias: removed, the field empties")
            << composeZz << QStringList{u"select: "_s} << QString() << none << QString();
        // The first keystroke makes the draft "g", which equals Google's alias and moves it to
        // Compose Mail. The next four replace it with "gm", "gma", "gmai" and "gmail", so "g" ends
        // up with no owner.
        QTest::newRow("another command's alias is taken at the first equal keystroke")
            << Aliases{{u"g"_s, google}} << QStringList{u"type:gmail"_s} << u"gmail"_s
            << Aliases{{u"gmail"_s, compose}} << QString();
        QTest::newRow("Return stores nothing new")
            << none << QStringList{u"type:gm "_s, u"return"_s} << u"gm "_s
            << Aliases{{u"gm"_s, compose}} << QString();
        QTest::newRow("the clear button removes the alias")
            << composeZz << QStringList{u"clear"_s} << QString() << none << QString();
        // Compose Mail owns "a" and "b", and its field shows "a", the first in order. Typing "x"
        // makes "ax", which replaces both, while Google's "s" is not touched.
        QTest::newRow("several aliases by hand: the first shows, one edit keeps only it")
            << Aliases{{u"b"_s, compose}, {u"a"_s, compose}, {u"s"_s, google}}
            << QStringList{u"type:x"_s} << u"ax"_s << Aliases{{u"ax"_s, compose}, {u"s"_s, google}}
            << u"s"_s;
    }
    void keystrokesStoreAtOnce() {
        QFETCH(Aliases, initial);
        QFETCH(QStringList, steps);
        QFETCH(QString, draft);
        QFETCH(Aliases, stored);
        QFETCH(QString, googleDraft);
        Fixture f(initial);
        f.run(compose, steps);
        QCOMPARE(f.draft(compose), draft);
        QCOMPARE(f.onDisk(), stored);
        QCOMPARE(f.draft(google), googleDraft);
        // This role follows the store and not the draft: after "gm " the field has the space, but
        // the role is "gm". value_or turns a missing alias into the empty string that role()
        // gives.
        QCOMPARE(f.role(f.rowOf(compose), AliasRowModel::StoredAliasRole),
                 f.aliases->alias(CommandID(compose)).value_or(QString()));
    }

    // The one whose alias was taken shows it at once, and does not get it
    // back while the other goes on typing.
    void aTakenAliasEmptiesTheOtherFieldAtOnce() {
        Fixture f({{u"g"_s, google}});
        QCOMPARE(f.draft(google), u"g"_s);
        // Made after the rows are loaded, so it records only changes caused by typing.
        QSignalSpy changes(f.rows.get(), &QAbstractItemModel::dataChanged);
        f.type(compose, u"g"_s);
        QCOMPARE(f.draft(google), QString());
        QVERIFY(!changes.isEmpty());
        // Compose Mail's alias goes on to "gmail" and leaves "g" free, yet Google's field must
        // stay empty.
        f.type(compose, u"mail"_s);
        QCOMPARE(f.draft(google), QString());
        QCOMPARE(f.aliases->alias(CommandID(google)), std::nullopt);
    }

    void rowsAreTheListedCommandsInIdOrder() {
        Fixture f;
        QCOMPARE(f.shownIDs(), (QStringList{focus, google, compose}));
        QCOMPARE(f.role(0, AliasRowModel::TitleRole), u"Start Focus"_s);
        QCOMPARE(f.rows->emptyText(), QString());
        // Made again, a pane takes the commands afresh.
        f.registry.registerCommand(
            std::make_shared<RecordingCommand>(CommandID(u"orv.a.first"_s), u"First"_s));
        // Set only to show that reload() drops the filter; if it stayed, "mail" would leave just
        // the compose row.
        f.rows->setFilter(u"mail"_s);
        f.rows->reload();
        QCOMPARE(f.rows->filter(), QString());
        // "orv.a.first" was registered last but sorts before "orv.focus.start", so it comes first.
        QCOMPARE(f.shownIDs(), (QStringList{u"orv.a.first"_s, focus, google, compose}));
    }

    void theFilter_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("emptyText");
        QTest::newRow("capitals") << u"FOC"_s << QStringList{focus} << QString();
        QTest::newRow("lower case") << u"foc"_s << QStringList{focus} << QString();
        // The id "orv.mail.compose" contains this text, but the title "Compose Mail" does not.
        QTest::newRow("part of an id only") << u"mail.comp"_s << QStringList{compose} << QString();
        // Every id starts with "orv", so this matches all three rows and shows that filtering
        // keeps their order.
        QTest::newRow("in titles and ids, in order")
            << u"o"_s << QStringList{focus, google, compose} << QString();
        // "Start Focus" ends at the word and the id goes on with a dot, so neither contains "focus
        // " with its space. Trimmed, it would match.
        QTest::newRow("a trailing space is not trimmed")
            << u"focus "_s << QStringList{} << u"No matching commands."_s;
        QTest::newRow("no match") << u"zebra"_s << QStringList{} << u"No matching commands."_s;
        // If accents were folded, this would find "Search Google".
        QTest::newRow("no folding") << u"sëarch"_s << QStringList{} << u"No matching commands."_s;
    }
    void theFilter() {
        QFETCH(QString, filter);
        QFETCH(QStringList, shown);
        QFETCH(QString, emptyText);
        Fixture f;
        QSignalSpy resets(f.rows.get(), &QAbstractItemModel::modelReset);
        f.rows->setFilter(filter);
        QCOMPARE(f.shownIDs(), shown);
        QCOMPARE(f.rows->emptyText(), emptyText);
        // Filtering must not reset the model, since a reset makes an attached view drop all its
        // rows and build them again.
        QCOMPARE(resets.size(), 0);
        // Emptied again, every command shows, in order.
        f.rows->setFilter({});
        QCOMPARE(f.shownIDs(), (QStringList{focus, google, compose}));
    }

    // Builds its own registry instead of using Fixture, which registers three listed commands. The
    // only command here is unlisted, so the model has no rows even without a filter.
    void noListedCommandsSaysSo() {
        StoreTestEnvironment environment;
        CommandRegistry registry;
        registry.registerCommand(std::make_shared<UnlistedCommand>());
        CommandAliasStore aliases;
        AliasRowModel rows(registry, aliases);
        rows.reload();
        QCOMPARE(rows.rowCount(), 0);
        QCOMPARE(rows.emptyText(), u"No commands registered."_s);
        // With a filter set, the message speaks of the filter, even though there was nothing to
        // match in the first place.
        rows.setFilter(u"x"_s);
        QCOMPARE(rows.emptyText(), u"No matching commands."_s);
    }

    // A row hidden by the filter and shown again shows the stored alias.
    void aRowComingBackShowsItsStoredAlias() {
        Fixture f;
        // Leaves the draft "gm " and the stored alias "gm" different, so the last comparison can
        // tell which of the two the returning row shows.
        f.type(compose, u"gm "_s);
        QCOMPARE(f.draft(compose), u"gm "_s);
        f.rows->setFilter(u"focus"_s);
        f.rows->setFilter({});
        QCOMPARE(f.draft(compose), u"gm"_s);
    }
};

ORV_TEST_MAIN(AliasRowModelTest)
#include "tst_AliasRowModel.moc"
