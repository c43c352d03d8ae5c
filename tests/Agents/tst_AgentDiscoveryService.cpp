// SPDX-License-Identifier: GPL-3.0-or-later
// Reading agent definition files into agents.

#include "Agents/Setup/AgentDiscoveryService.h"
#include "OrvTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using Orv::Agent;
using Orv::AgentDiscoveryService;
using Orv::ResultIcon;
using Orv::Testing::TestEnvironment;
using FrontMatter = AgentDiscoveryService::FrontMatter;
using OptionalFrontMatter = std::optional<FrontMatter>;
using OptionalText = std::optional<QString>;
using Files = QList<std::pair<QString, QByteArray>>;

// Checks how agent definition files become agents at three levels: front matter text alone, one
// file turned into one agent, and a whole folder turned into a sorted list. A slot ending in _data
// fills a table, and Qt Test runs the slot of the same name once per row, which fetches its
// columns with QFETCH. The metatype declarations let the optional and file-list columns travel
// through that table. The tests that touch the disk create a TestEnvironment first, write their
// files below its root or home, and only then call the service.
Q_DECLARE_METATYPE(OptionalFrontMatter)
Q_DECLARE_METATYPE(OptionalText)
Q_DECLARE_METATYPE(Files)

namespace {

// Creates the parent folders first, so a name such as "sub/nested.md" works without preparation.
// The file is opened without text mode, so CR LF and bytes that are not UTF-8 reach the disk
// unchanged. A short write counts as failure.
bool write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The smallest text that yields an agent: an opening line, a name and a closing line. The name
// goes in as raw bytes, so a row can pass UTF-8 escapes directly.
QByteArray definition(const QByteArray& name) {
    return "---\nname: " + name + "\n---\n";
}

} // namespace

class AgentDiscoveryServiceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parseFrontMatter_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<OptionalFrontMatter>("expected");
        // Leaving out the second argument expects no description at all, while u""_s expects one
        // that is present and empty; the comparison tells the two apart.
        const auto named = [](const QString& name, OptionalText description = {}) {
            return OptionalFrontMatter(FrontMatter{name, std::move(description)});
        };

        QTest::newRow("name and description")
            << u"---\nname: helper\ndescription: Helps\n---\nbody"_s
            << named(u"helper"_s, u"Helps"_s);
        QTest::newRow("no description key") << u"---\nname: helper\n---"_s << named(u"helper"_s);
        QTest::newRow("empty description is present")
            << u"---\nname: helper\ndescription:\n---"_s << named(u"helper"_s, u""_s);
        // Lines end at the line feed alone, so the first line here is "---\r", which is not
        // exactly "---", and the whole text is refused.
        QTest::newRow("CR LF line ends")
            << u"---\r\nname: helper\r\n---\r\n"_s << OptionalFrontMatter();
        // The CR stays part of the value: trimming takes off spaces and tabs, as the
        // capitalised-key row shows, but not this character. The opening and closing lines have no
        // CR, so the block itself is accepted.
        QTest::newRow("CR kept in a value")
            << u"---\nname: helper\r\ndescription: x\r\n---"_s << named(u"helper\r"_s, u"x\r"_s);
        QTest::newRow("first line not exactly ---")
            << u" ---\nname: helper\n---"_s << OptionalFrontMatter();
        QTest::newRow("byte order mark before ---")
            << u"\uFEFF---\nname: helper\n---"_s << OptionalFrontMatter();
        // Without a closing line the keys run to the end of the text. The blank line and "# Notes"
        // have no colon and are passed over, then "description: late: still read" is split at its
        // first colon.
        QTest::newRow("never closed: later lines are keys")
            << u"---\nname: helper\n\n# Notes\ndescription: late: still read"_s
            << named(u"helper"_s, u"late: still read"_s);
        // The description is found, but the name stands behind the closing line, and front matter
        // without a name gives no result.
        QTest::newRow("keys after the closing line are not read")
            << u"---\ndescription: d\n---\nname: late"_s << OptionalFrontMatter();
        QTest::newRow("capitalised key, value keeps its case")
            << u"---\nName: Code-Reviewer\n\tDESCRIPTION\t : Reviews\t \n---"_s
            << named(u"Code-Reviewer"_s, u"Reviews"_s);
        QTest::newRow("quoted name keeps its quotes")
            << u"---\nname: \"helper\"\n---"_s << named(u"\"helper\""_s);
        QTest::newRow("description split at its first colon only")
            << u"---\nname: a\ndescription: Use: when: needed\n---"_s
            << named(u"a"_s, u"Use: when: needed"_s);
        QTest::newRow("later key replaces earlier")
            << u"---\nname: first\nname: second\n---"_s << named(u"second"_s);
        // The last value is blank after trimming and wipes out "first", so no name is left. An
        // empty description, by contrast, is kept as an empty text.
        QTest::newRow("a later empty name removes it")
            << u"---\nname: first\nname:  \n---"_s << OptionalFrontMatter();
        QTest::newRow("line without colon ignored")
            << u"---\njust text\nname: a\n---"_s << named(u"a"_s);
        QTest::newRow("no name") << u"---\ndescription: d\n---"_s << OptionalFrontMatter();
        QTest::newRow("empty text") << QString() << OptionalFrontMatter();
        QTest::newRow("only the opening line") << u"---"_s << OptionalFrontMatter();
    }

    void parseFrontMatter() {
        QFETCH(QString, text);
        QFETCH(OptionalFrontMatter, expected);
        const OptionalFrontMatter result = AgentDiscoveryService::parseFrontMatter(text);
        // QCOMPARE leaves the function on a mismatch, so below this line both optionals hold a
        // value or neither does, and result can be dereferenced whenever expected can.
        QCOMPARE(result.has_value(), expected.has_value());
        if (expected) {
            QCOMPARE(result->name, expected->name);
            QCOMPARE(result->description, expected->description);
        }
    }

    // The display name drops a leading "orv-", turns dashes and underscores into spaces and
    // capitalises each word, lowering the rest: "my_API_tool" gives "My Api Tool". The keyword is
    // the first word in lower case, here "my".
    void naming_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("modeKeyword");
        QTest::addColumn<ResultIcon>("icon");
        const ResultIcon sparkles = ResultIcon::systemSymbol(u"sparkles"_s);

        QTest::newRow("Orv's own agent")
            << u"orv-claude"_s << u"Claude"_s << u"claude"_s << ResultIcon::asset(u"AgentClaude"_s);
        QTest::newRow("dashes") << u"code-reviewer"_s << u"Code Reviewer"_s << u"code"_s
                                << sparkles;
        QTest::newRow("underscores and capitals")
            << u"my_API_tool"_s << u"My Api Tool"_s << u"my"_s << sparkles;
        // The asset icon hangs on the full name "orv-claude", not on the prefix, so this agent
        // loses its prefix but gets the general symbol.
        QTest::newRow("another orv- agent gets no asset")
            << u"orv-code-reviewer"_s << u"Code Reviewer"_s << u"code"_s << sparkles;
        QTest::newRow("prefix only in front")
            << u"my-orv-tool"_s << u"My Orv Tool"_s << u"my"_s << sparkles;
        QTest::newRow("prefix is case-sensitive")
            << u"ORV-tool"_s << u"Orv Tool"_s << u"orv"_s << sparkles;
        // The quotes belong to the name. The opening one does not use up the capital, so "c" still
        // becomes "C", and it stays in the keyword too.
        QTest::newRow("quoted") << u"\"code-reviewer\""_s << u"\"Code Reviewer\""_s << u"\"code"_s
                                << sparkles;
        // In "2nd" the digit begins the word, so "n" stays small. The letter after the apostrophe
        // stays small as well, giving "Reviewer's" and not "Reviewer'S".
        QTest::newRow("a leading digit takes the first place; an apostrophe starts no word")
            << u"2nd_reviewer's-x9y"_s << u"2nd Reviewer's X9y"_s << u"2nd"_s << sparkles;
        // U+10428 takes two UTF-16 units, so case mapping has to work on whole code points to
        // reach U+10400. U+01C6 becomes U+01C5, its title case form, and not the upper case
        // U+01C4.
        QTest::newRow("letters beyond the basic plane")
            << u"\U00010428X-\u01C6ef"_s << u"\U00010400x \u01C5ef"_s << u"\U00010428x"_s
            << sparkles;
        // An empty display name and keyword do not make the definition invalid; the agent is still
        // returned.
        QTest::newRow("nothing left after the prefix")
            << u"orv-"_s << QString() << QString() << sparkles;
        // With no word to pick, the keyword is the same three spaces as the display name.
        QTest::newRow("only separators") << u"-_-"_s << u"   "_s << u"   "_s << sparkles;
    }

    void naming() {
        QFETCH(QString, name);
        QFETCH(QString, displayName);
        QFETCH(QString, modeKeyword);
        QFETCH(ResultIcon, icon);
        TestEnvironment env;
        const QString path = env.root() + u"/file-name-unrelated.md"_s;
        QVERIFY(write(path, "---\nname: " + name.toUtf8() + "\n---\n"));

        const std::optional<Agent> agent =
            AgentDiscoveryService::parseAgentDefinition(QUrl::fromLocalFile(path));
        // Stops the row when no agent came back, since the lines below dereference the optional.
        QVERIFY(agent);
        // The id and claudeAgentName hold the name exactly as written, prefix and capitals
        // included: "orv-claude" gives "orv.agent.orv-claude" although it is displayed as
        // "Claude".
        QCOMPARE(agent->id, u"orv.agent."_s + name);
        QCOMPARE(agent->claudeAgentName, name);
        QCOMPARE(agent->displayName, displayName);
        QCOMPARE(agent->modeKeyword, modeKeyword);
        QCOMPARE(agent->icon, icon);
        QCOMPARE(agent->runtime, Agent::Runtime::Claude);
        QCOMPARE(agent->description, std::nullopt);
        QCOMPARE(agent->definitionURL, std::optional(QUrl::fromLocalFile(path)));
    }

    // Which files of the agents folder are read, and the order of the list.
    void discoverAgents_data() {
        QTest::addColumn<Files>("files");
        QTest::addColumn<QStringList>("expected"); // claudeAgentName in list order

        // The display names are "Zed", "Alpha", "Beta" and "B C". A space sorts before "e", so "B
        // C" comes ahead of "Beta".
        QTest::newRow("sorted by display name, not by file name")
            << Files{{u"a.md"_s, definition("zed")},
                     {u"b.md"_s, definition("Alpha")},
                     {u"c.md"_s, definition("beta")},
                     {u"d.md"_s, definition("b-c")}}
            << QStringList{u"Alpha"_s, u"b-c"_s, u"beta"_s, u"zed"_s};
        // U+1F600 is stored as the units D83D DE00, and D83D is less than FF21. Comparing units
        // would put it first; comparing code points puts U+FF21 first.
        QTest::newRow("by code point, not by UTF-16 unit")
            << Files{{u"a.md"_s, definition("\xf0\x9f\x98\x80")}, // U+1F600
                     {u"b.md"_s, definition("\xef\xbc\xa1")}}     // U+FF21
            << QStringList{u"\uFF21"_s, u"\U0001F600"_s};
        // Both names display as "Helper", so the tie falls to the file names: a.md comes before
        // b.md, although b.md is written first.
        QTest::newRow("equal display names keep file-name order")
            << Files{{u"b.md"_s, definition("orv-helper")}, {u"a.md"_s, definition("helper")}}
            << QStringList{u"helper"_s, u"orv-helper"_s};
        // "folder.md" is a directory whose name fits the pattern; it is neither read as a
        // definition nor searched. "x.tar.md" counts because only the last suffix matters.
        QTest::newRow("only lower-case .md files directly in the folder")
            << Files{{u"upper.MD"_s, definition("upper")},
                     {u"text.txt"_s, definition("text")},
                     {u"md"_s, definition("bare")},
                     {u".hidden.md"_s, definition("hidden")},
                     {u"sub/nested.md"_s, definition("nested")},
                     {u"folder.md/inner.md"_s, definition("inner")},
                     {u"x.tar.md"_s, definition("kept")}}
            << QStringList{u"kept"_s};
        // A file with malformed UTF-8 is dropped whole instead of being read with replacement
        // characters: \xe9 lacks its following bytes and \xc0\xaf is an overlong form. The good
        // file shows that bad neighbours do not stop the listing.
        QTest::newRow("invalid files are skipped")
            << Files{{u"crlf.md"_s, "---\r\nname: crlf\r\n---\r\n"_ba},
                     {u"latin1.md"_s, "---\nname: caf\xe9\n---\n"_ba},
                     {u"overlong.md"_s, "---\nname: \xc0\xaf\n---\n"_ba},
                     {u"noname.md"_s, "---\ndescription: d\n---\n"_ba},
                     {u"empty.md"_s, ""_ba},
                     {u"bom.md"_s, "\xef\xbb\xbf---\nname: bom\n---\n"_ba},
                     {u"good.md"_s, definition("good")}}
            << QStringList{u"good"_s};
        // The hidden agent is recognised by the name inside the file, so teacher.md disappears
        // while orv-teacher.md, which holds "teacher", is listed.
        QTest::newRow("orv-teacher is hidden whatever its file is called")
            << Files{{u"teacher.md"_s, definition("orv-teacher")},
                     {u"orv-teacher.md"_s, definition("teacher")}}
            << QStringList{u"teacher"_s};
        QTest::newRow("the file name does not name the agent")
            << Files{{u"orv-claude.md"_s, definition("code-reviewer")}}
            << QStringList{u"code-reviewer"_s};
        QTest::newRow("no agents folder") << Files{} << QStringList{};
    }

    void discoverAgents() {
        QFETCH(Files, files);
        QFETCH(QStringList, expected);
        TestEnvironment env;
        const QString folder = env.home() + u"/.claude/agents/"_s;
        for (const auto& [name, bytes] : std::as_const(files))
            QVERIFY(write(folder + name, bytes));

        QStringList names;
        for (const Agent& agent : AgentDiscoveryService::discoverAgents())
            names.append(agent.claudeAgentName);
        // Comparing the complete list checks the order and also that no skipped file slipped in.
        QCOMPARE(names, expected);
    }

    // A link to a definition elsewhere is read; a link to nothing, a pipe
    // (which would block the start) and an unreadable folder are not.
    void specialEntries() {
        TestEnvironment env;
        const QString folder = env.home() + u"/.claude/agents/"_s;
        // QFile::link and mkfifo do not create folders as write() does, so the agents folder has
        // to exist before them.
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(write(env.root() + u"/shared/helper.md"_s, definition("linked")));
        QVERIFY(QFile::link(env.root() + u"/shared/helper.md"_s, folder + u"linked.md"_s));
        QVERIFY(QFile::link(env.root() + u"/gone.md"_s, folder + u"dangling.md"_s));
        QCOMPARE(::mkfifo(QFile::encodeName(folder + u"pipe.md"_s).constData(), 0600), 0);

        const QList<Agent> agents = AgentDiscoveryService::discoverAgents();
        QCOMPARE(agents.size(), 1);
        QCOMPARE(agents.first().claudeAgentName, u"linked"_s);
        // The URL keeps the path of the link inside the agents folder, not the path of the file it
        // points to.
        QCOMPARE(agents.first().definitionURL,
                 std::optional(QUrl::fromLocalFile(folder + u"linked.md"_s)));
    }

    // write() creates ".claude" and puts a regular file where the agents folder would be; the
    // result is an empty list.
    void agentsPathIsAFile() {
        TestEnvironment env;
        QVERIFY(write(env.home() + u"/.claude/agents"_s, definition("x")));
        QVERIFY(AgentDiscoveryService::discoverAgents().isEmpty());
    }
};

ORV_TEST_MAIN(AgentDiscoveryServiceTest)
#include "tst_AgentDiscoveryService.moc"
