// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Agent.h"
#include "Agents/Setup/AgentModelCatalog.h"
#include "OrvTest.h"

#include <QFile>
#include <QSet>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;
using Orv::Agent;
using Orv::AgentModelOption;
using Runtime = Orv::Agent::Runtime;

// Checks the plain data behind an agent: its default model, the names of its models, the text form
// of its runtime, equality and hashing, the two built-in agents and their artwork. Most checks are
// tables whose rows carry whole agents or runtimes, and these declarations make the types known to
// Qt's metatype system, which the tables use to store and fetch them. agentOf supplies a complete
// sample agent, and rows that need a variation alter a copy of it. The model checks lean on each
// other: defaultModel can tell a listed model only because modelDisplayName returns an unknown id
// unchanged.
Q_DECLARE_METATYPE(Agent)
Q_DECLARE_METATYPE(Runtime)
Q_DECLARE_METATYPE(std::optional<Runtime>)

namespace {

// Fills in each field, including the optional description and definition, so that identity_data
// can remove or alter one at a time. Only the runtime varies between calls.
Agent agentOf(Runtime runtime) {
    Agent agent;
    agent.id = u"orv.agent.helper"_s;
    agent.claudeAgentName = u"helper"_s;
    agent.displayName = u"Helper"_s;
    agent.icon = Orv::ResultIcon::systemSymbol(u"sparkles"_s);
    agent.runtime = runtime;
    agent.modeKeyword = u"helper"_s;
    agent.description = u"Reads the code"_s;
    agent.definitionURL = QUrl::fromLocalFile(u"/home/ann/.claude/agents/helper.md"_s);
    return agent;
}

} // namespace

class AgentTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void defaultModel_data() {
        QTest::addColumn<Agent>("agent");
        QTest::addColumn<QString>("model");
        QTest::newRow("claude agent") << agentOf(Runtime::Claude) << u"haiku"_s;
        QTest::newRow("codex built-in") << Agent::codex() << u"gpt-5.4-mini"_s;
        QTest::newRow("grok built-in") << Agent::grok() << u"grok-build"_s;
    }

    void defaultModel() {
        QFETCH(Agent, agent);
        QFETCH(QString, model);
        QCOMPARE(agent.defaultModelID(), model);
        // The default is always one the picker offers for that runtime.
        QVERIFY(agent.modelDisplayName(model) != model);
    }

    void defaultModelOfList_data() {
        QTest::addColumn<QList<AgentModelOption>>("options");
        QTest::addColumn<QString>("model");
        // The last member marks a model as basic. The default is the first basic one in list
        // order, or the first of all when none is basic.
        const AgentModelOption plain{u"plain"_s, u"Plain"_s, false};
        const AgentModelOption basic{u"basic"_s, u"Basic"_s, true};
        const AgentModelOption cheap{u"cheap"_s, u"Cheap"_s, true};
        // With nothing to choose from, the result is an empty id, so callers must be ready for
        // one.
        QTest::newRow("empty list") << QList<AgentModelOption>() << QString();
        QTest::newRow("none basic: the first")
            << QList{plain, AgentModelOption{u"x"_s, {}, false}} << u"plain"_s;
        QTest::newRow("basic after another") << QList{plain, basic} << u"basic"_s;
        // "cheap" stands before "basic" in the list and wins; neither the name nor a later basic
        // entry changes that.
        QTest::newRow("two basic: the first") << QList{plain, cheap, basic} << u"cheap"_s;
    }

    void defaultModelOfList() {
        QFETCH(QList<AgentModelOption>, options);
        QFETCH(QString, model);
        QCOMPARE(Orv::defaultModelID(options), model);
    }

    void modelDisplayName_data() {
        QTest::addColumn<Runtime>("runtime");
        QTest::addColumn<QString>("modelID");
        QTest::addColumn<QString>("displayName");
        QTest::newRow("claude id on claude") << Runtime::Claude << u"sonnet"_s << u"Sonnet"_s;
        // Each runtime looks only in its own models, so "sonnet" gets a display name on Claude but
        // comes back as it was on Codex.
        QTest::newRow("claude id on codex") << Runtime::Codex << u"sonnet"_s << u"sonnet"_s;
        QTest::newRow("claude id on grok") << Runtime::Grok << u"opus"_s << u"opus"_s;
        // Only ids are looked up, and exactly: a display name, another case or a trailing space
        // finds nothing and is returned as given.
        QTest::newRow("display name is no id") << Runtime::Claude << u"Haiku"_s << u"Haiku"_s;
        QTest::newRow("upper-case id") << Runtime::Claude << u"OPUS"_s << u"OPUS"_s;
        QTest::newRow("empty on claude") << Runtime::Claude << QString() << QString();
        QTest::newRow("empty on grok") << Runtime::Grok << QString() << QString();
        QTest::newRow("codex last entry")
            << Runtime::Codex << u"gpt-5.3-codex-spark"_s << u"Codex Spark"_s;
        QTest::newRow("codex id on claude")
            << Runtime::Claude << u"gpt-5.4-mini"_s << u"gpt-5.4-mini"_s;
        QTest::newRow("grok second entry")
            << Runtime::Grok << u"grok-composer-2.5-fast"_s << u"Grok Composer 2.5 Fast"_s;
        QTest::newRow("id with a space") << Runtime::Grok << u"grok-build "_s << u"grok-build "_s;
    }

    void modelDisplayName() {
        QFETCH(Runtime, runtime);
        QFETCH(QString, modelID);
        QFETCH(QString, displayName);
        QCOMPARE(agentOf(runtime).modelDisplayName(modelID), displayName);
    }

    void runtimeTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<Runtime>>("runtime");
        QTest::newRow("claude") << u"claude"_s << std::optional(Runtime::Claude);
        QTest::newRow("codex") << u"codex"_s << std::optional(Runtime::Codex);
        QTest::newRow("grok") << u"grok"_s << std::optional(Runtime::Grok);
        // The text must match exactly. Case, padding and shortened forms are all refused, so a
        // caller has to trim or lower it beforehand if it wants them accepted.
        QTest::newRow("capitalised") << u"Claude"_s << std::optional<Runtime>();
        QTest::newRow("upper case") << u"GROK"_s << std::optional<Runtime>();
        QTest::newRow("padded") << u" codex"_s << std::optional<Runtime>();
        QTest::newRow("trailing space") << u"grok "_s << std::optional<Runtime>();
        QTest::newRow("prefix") << u"clau"_s << std::optional<Runtime>();
        QTest::newRow("empty") << QString() << std::optional<Runtime>();
        QTest::newRow("a display name") << u"Codex"_s << std::optional<Runtime>();
    }

    void runtimeTexts() {
        QFETCH(QString, text);
        QFETCH(std::optional<Runtime>, runtime);
        QCOMPARE(Agent::runtimeFromRawValue(text), runtime);
        // A text that is accepted must come back the same from rawValue.
        if (runtime) {
            QCOMPARE(Agent::rawValue(*runtime), text);
            // A runtime hashes like its text under the same seed, so a change to qHash for
            // runtimes has to keep going through the raw value.
            QCOMPARE(qHash(*runtime, 3), qHash(text, 3));
        }
    }

    void identity_data() {
        QTest::addColumn<Agent>("a");
        QTest::addColumn<Agent>("b");
        QTest::addColumn<bool>("equal");
        // Each variant below differs from this agent in one field, so a failing row names the
        // field that equality leaves out.
        const Agent base = agentOf(Runtime::Claude);
        Agent noDescription = base;
        noDescription.description.reset();
        Agent emptyDescription = base;
        // A present but empty text, as opposed to none at all; the two must not compare equal.
        emptyDescription.description = QString();
        Agent noDefinition = base;
        noDefinition.definitionURL.reset();
        Agent otherDefinition = base;
        otherDefinition.definitionURL = QUrl::fromLocalFile(u"/home/ann/.claude/agents/h.md"_s);
        Agent assetIcon = base;
        // Keeps the name "sparkles" and changes only the kind, so comparing icons by name alone
        // would fail.
        assetIcon.icon = Orv::ResultIcon::asset(u"sparkles"_s);
        Agent otherRuntime = base;
        otherRuntime.runtime = Runtime::Codex;
        Agent otherKeyword = base;
        otherKeyword.modeKeyword = u"Helper"_s;
        QTest::newRow("copies") << base << agentOf(Runtime::Claude) << true;
        QTest::newRow("one lacks the description") << base << noDescription << false;
        QTest::newRow("empty versus absent description")
            << emptyDescription << noDescription << false;
        QTest::newRow("both lack the description") << noDescription << noDescription << true;
        QTest::newRow("one lacks the definition") << base << noDefinition << false;
        QTest::newRow("definitions differ") << base << otherDefinition << false;
        QTest::newRow("icon kinds differ") << base << assetIcon << false;
        QTest::newRow("runtimes differ") << base << otherRuntime << false;
        QTest::newRow("keywords differ in case") << base << otherKeyword << false;
        QTest::newRow("built-ins") << Agent::codex() << Agent::grok() << false;
    }

    void identity() {
        QFETCH(Agent, a);
        QFETCH(Agent, b);
        QFETCH(bool, equal);
        QCOMPARE(a == b, equal);
        // Equality has to hold in both directions, so the operands are swapped as well.
        QCOMPARE(b == a, equal);
        // Equal agents must hash alike under one seed. Unequal ones may still collide, so nothing
        // is asked of their hashes.
        if (equal)
            QCOMPARE(qHash(a, 11), qHash(b, 11));
        // Uses hash and equality together, as a real set does: equal agents collapse into one
        // entry, different ones stay two.
        QCOMPARE(QSet<Agent>({a, b}).size(), equal ? 1 : 2);
    }

    void builtIns_data() {
        QTest::addColumn<Agent>("agent");
        QTest::addColumn<Agent>("expected");
        // The values are given by position, so reordering the fields of Agent means reordering
        // them here too. The final nullopt is the definition: built-in agents have no definition
        // file.
        QTest::newRow("codex") << Agent::codex()
                               << Agent{u"orv.agent.codex"_s,
                                        u"orv-codex"_s,
                                        u"Codex"_s,
                                        Orv::ResultIcon::asset(u"AgentOpenAI"_s),
                                        Runtime::Codex,
                                        u"codex"_s,
                                        u"Generic Codex CLI helper invoked from the Orv launcher"_s,
                                        std::nullopt};
        QTest::newRow("grok") << Agent::grok()
                              << Agent{u"orv.agent.grok"_s,
                                       u"orv-grok"_s,
                                       u"Grok"_s,
                                       Orv::ResultIcon::asset(u"AgentGrok"_s),
                                       Runtime::Grok,
                                       u"grok"_s,
                                       u"Generic Grok CLI helper invoked from the Orv launcher"_s,
                                       std::nullopt};
    }

    void builtIns() {
        QFETCH(Agent, agent);
        QFETCH(Agent, expected);
        // These fields are compared one by one first, because a failure then prints both values;
        // the whole comparison at the end covers the rest but only says that something differs.
        QCOMPARE(agent.id, expected.id);
        QCOMPARE(agent.claudeAgentName, expected.claudeAgentName);
        QCOMPARE(agent.description, expected.description);
        QVERIFY(agent == expected);
    }

    // Every asset an agent names must be among Orv's resources, or its row
    // and mode show a blank icon.
    void assetArtwork_data() {
        QTest::addColumn<QString>("name");
        // Takes the name from the agent itself, so renaming its icon without adding the artwork
        // fails here.
        QTest::newRow("codex") << Agent::codex().icon.name();
        QTest::newRow("grok") << Agent::grok().icon.name();
        QTest::newRow("Orv's claude agent") << u"AgentClaude"_s;
    }

    void assetArtwork() {
        QFETCH(QString, name);
        // For Codex this is ":/orv/assets/AgentOpenAI.svg", a path into the compiled-in resources
        // and not on disk.
        QFile file(u":/orv/assets/"_s + name + u".svg"_s);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        QXmlStreamReader xml(&file);
        QVERIFY(xml.readNextStartElement());
        QCOMPARE(xml.name(), u"svg"_s);
        // The parser finds errors only as it reads, so a file cut off after its root tag would
        // pass the check above. Reading also stops at the first error, which is why hasError is
        // asked afterwards.
        while (!xml.atEnd())
            xml.readNext();
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    }
};

ORV_TEST_MAIN(AgentTest)
#include "tst_Agent.moc"
