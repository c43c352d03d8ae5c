// SPDX-License-Identifier: GPL-3.0-or-later
// Installing Orv's own agent definition, and reading it back on first launch.

#include "Agents/Setup/AgentDiscoveryService.h"
#include "Agents/Setup/ClaudeAgentInstaller.h"
#include "LogCapture.h"
#include "OrvTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;
using Orv::AgentDiscoveryService;
using Orv::ClaudeAgentInstaller;
using Orv::Testing::LogCapture;
using Orv::Testing::TestEnvironment;

namespace {

// The file the installer must write, byte for byte.
const QByteArray helperFile =
    "---\n"
    "name: orv-claude\n"
    "description: Generic Claude Code helper invoked from the Orv launcher\n"
    "model: haiku\n"
    "---\n"
    "\n"
    "You're a helpful assistant invoked from a small launcher panel.\n"
    "- Be concise; prefer one short paragraph over lists.\n"
    "- Use tools when they save time (read files, run quick bash commands, etc.).\n"
    "- Don't pad with preambles or markdown headers."_ba;

// The installer is passed definitions and no path, so it has to arrive at this folder by itself.
// The tests build their expected paths here, and they hold only while the TestEnvironment is alive
// and its home is the one the installer looks up.
QString agentsFolder(const TestEnvironment& env) {
    return env.home() + u"/.claude/agents"_s;
}

// A file that can't be opened gives nullopt, while an empty file gives an empty array. Comparisons
// against an optional therefore tell a missing file from an empty one.
std::optional<QByteArray> contents(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// The parent folders are made first because QFile doesn't create them on opening. Empty bytes
// count as success: write() returns 0, which equals the size 0, and an empty file is left on disk.
bool write(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

// Each test creates its own TestEnvironment before it calls install(), then judges the outcome
// from the folder on disk and the captured log lines, in two tests also from what discovery reads
// back.
class ClaudeAgentInstallerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // On a home without "~/.claude", the folder and the file appear, the line
    // says so, and discovery lists exactly Orv's agent.
    void firstLaunch() {
        TestEnvironment env;
        const QString target = agentsFolder(env) + u"/orv-claude.md"_s;
        LogCapture log;
        ClaudeAgentInstaller::install(Orv::helperAgentDefinitions());

        QCOMPARE(contents(target), std::optional(helperFile));
        QCOMPARE(log.lines(), QStringList{u"orv: installed agent orv-claude → "_s + target});
        // Hidden entries are listed as well, so a leftover whose name starts with a dot would also
        // fail the comparison.
        QCOMPARE(QDir(agentsFolder(env))
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{u"orv-claude.md"_s}); // no temporary file left behind

        // Discovery takes no arguments and reads what install() just wrote. The id is the file's
        // name behind a prefix, "orv-claude" becoming "orv.agent.orv-claude", while the display
        // name and keyword drop the "orv-" part.
        const QList<Orv::Agent> agents = AgentDiscoveryService::discoverAgents();
        QCOMPARE(agents.size(), 1);
        const Orv::Agent& agent = agents.first();
        QCOMPARE(agent.id, u"orv.agent.orv-claude"_s);
        QCOMPARE(agent.displayName, u"Claude"_s);
        QCOMPARE(agent.modeKeyword, u"claude"_s);
        QCOMPARE(agent.icon, Orv::ResultIcon::asset(u"AgentClaude"_s));
        QCOMPARE(agent.description,
                 std::optional(u"Generic Claude Code helper invoked from the Orv launcher"_s));
        QCOMPARE(agent.definitionURL, std::optional(QUrl::fromLocalFile(target)));
    }

    // Whatever is at the target already stays as it is, silently.
    void existingTarget_isLeftAlone_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("an edited file") << u"file"_s;
        QTest::newRow("an empty file") << u"empty"_s;
        QTest::newRow("a folder") << u"folder"_s;
        QTest::newRow("a link to nothing") << u"dangling link"_s;
    }

    void existingTarget_isLeftAlone() {
        QFETCH(QString, kind);
        TestEnvironment env;
        const QString target = agentsFolder(env) + u"/orv-claude.md"_s;
        // This path lies outside the agents folder and is never created by the test, so if it
        // exists afterwards, something wrote through the link.
        const QString linkTarget = env.root() + u"/elsewhere.md"_s;
        // The mixed line ending and the byte 0xff, which is not valid UTF-8, would not survive
        // being decoded and saved again as text.
        const QByteArray edited = "---\ndescription: mine, no name\n---\r\n\xff"_ba;
        if (kind == u"file")
            QVERIFY(write(target, edited));
        else if (kind == u"empty")
            QVERIFY(write(target, {}));
        else if (kind == u"folder")
            QVERIFY(QDir().mkpath(target));
        else
            QVERIFY(QDir().mkpath(agentsFolder(env)) && QFile::link(linkTarget, target));

        LogCapture log;
        ClaudeAgentInstaller::install(Orv::helperAgentDefinitions());
        QCOMPARE(log.lines(), QStringList());
        if (kind == u"file")
            QCOMPARE(contents(target), std::optional(edited));
        if (kind == u"empty")
            QCOMPARE(contents(target), std::optional(QByteArray()));
        if (kind == u"folder")
            QVERIFY(QFileInfo(target).isDir());
        // QFileInfo::exists() follows links and reports false for a dangling one, so the link
        // itself has to be checked with isSymLink().
        if (kind == u"dangling link") {
            QVERIFY(QFileInfo(target).isSymLink());
            QVERIFY(!QFileInfo::exists(linkTarget));
        }
        // An edited file without a name lists no agent of that name.
        if (kind == u"file")
            QVERIFY(AgentDiscoveryService::discoverAgents().isEmpty());
    }

    // A definition that cannot be written is logged and the next one is
    // still installed.
    void failedWrite_isLoggedAndTheNextInstalled() {
        TestEnvironment env;
        const QString folder = agentsFolder(env);
        LogCapture log;
        // The slash puts the first target into a subfolder "missing" that doesn't exist, which
        // makes its write fail. The failing definition comes first so that the second shows the
        // loop went on.
        ClaudeAgentInstaller::install({
            {u"missing/broken"_s, u"x"_s},
            {u"orv-helper"_s, u"---\nname: orv-helper\n---"_s},
        });
        const QStringList lines = log.lines();
        QCOMPARE(lines.size(), 2);
        const QString failurePrefix = u"orv: failed to install agent missing/broken: "_s;
        // The reason's wording is left open, but the size check demands that some text follows the
        // prefix.
        QVERIFY2(lines.at(0).startsWith(failurePrefix) && lines.at(0).size() > failurePrefix.size(),
                 qPrintable(lines.at(0)));
        QCOMPARE(lines.at(1),
                 u"orv: installed agent orv-helper → "_s + folder + u"/orv-helper.md"_s);
        QCOMPARE(contents(folder + u"/orv-helper.md"_s),
                 std::optional("---\nname: orv-helper\n---"_ba));
    }

    // A folder that cannot be made does not stop the run: each definition
    // reports its own failure.
    void agentsFolderBlocked() {
        TestEnvironment env;
        // A plain file where the parent folder belongs prevents "agents" from being created below
        // it.
        QVERIFY(write(env.home() + u"/.claude"_s, "not a folder"_ba));
        LogCapture log;
        ClaudeAgentInstaller::install(Orv::helperAgentDefinitions());
        const QStringList lines = log.lines();
        // One definition gives one line, so the folder failure adds no message of its own.
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.at(0).startsWith(u"orv: failed to install agent orv-claude: "_s),
                 qPrintable(lines.at(0)));
    }
};

ORV_TEST_MAIN(ClaudeAgentInstallerTest)
#include "tst_ClaudeAgentInstaller.moc"
