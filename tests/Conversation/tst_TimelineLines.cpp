// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Setup/AgentModelCatalog.h"
#include "Conversation/Transcript/TimelineLines.h"
#include "GermanCLocale.h"
#include "OrvTest.h"

using namespace Qt::StringLiterals;
namespace Lines = Orv::TimelineLines;

using Orv::Testing::GermanCLocale;

// Checks the strings built for the session and completion lines and the name shown for a reported
// model, all from data tables. Each row of lines_data() is compared twice in lines(): first in the
// locale the process runs in, then byte for byte while a German C locale is held, so the figures
// cannot depend on the decimal separator. reportedModelName() looks the reported id up in the
// catalogue of the row's runtime. The declaration below lets a data column carry that runtime as a
// QVariant.
Q_DECLARE_METATYPE(Orv::Agent::Runtime)

class TimelineLinesTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lines_data() {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("tools");
        QTest::addColumn<QString>("session");
        QTest::addColumn<std::optional<qint64>>("durationMs");
        QTest::addColumn<std::optional<double>>("cost");
        QTest::addColumn<QString>("completion");
        // Typed empties: QTest checks each streamed value against its column's type, so a bare
        // std::nullopt would not be accepted. For the same reason the durations name qint64, as
        // std::optional(4200) would hold an int.
        const std::optional<qint64> noDuration;
        const std::optional<double> noCost;
        // 4200 ms is 4.2 s with one decimal, and 0.01234 is rounded to four decimals, 0.0123.
        QTest::newRow("no tools, both figures")
            << u"opus"_s << 0 << u"[Opus · 0 tools]"_s << std::optional<qint64>(4200)
            << std::optional(0.01234) << u"4.2s · $0.0123"_s;
        QTest::newRow("one tool, no figures")
            << u"opus"_s << 1 << u"[Opus · 1 tool]"_s << noDuration << noCost << u"— · —"_s;
        QTest::newRow("two tools, duration only")
            << u"claude-OPUS"_s << 2 << u"[Claude-opus · 2 tools]"_s << std::optional<qint64>(4200)
            << noCost << u"4.2s · —"_s;
        // A word starts after a space but not after a hyphen: "MINI" becomes "Mini" here, while
        // "claude-OPUS" above becomes "Claude-opus". A cost of zero is a known figure and prints
        // as such; only a missing one gives the dash.
        QTest::newRow("words after spaces, zero cost")
            << u"gpt 5.4 MINI"_s << 12 << u"[Gpt 5.4 Mini · 12 tools]"_s << noDuration
            << std::optional(0.0) << u"— · $0.0000"_s;
        // 123456 ms is 123.456 s, rounded to 123.5 and not split into minutes. The first letter is
        // raised outside ASCII too.
        QTest::newRow("long run, large cost")
            << u"élan"_s << 3 << u"[Élan · 3 tools]"_s << std::optional<qint64>(123456)
            << std::optional(12.5) << u"123.5s · $12.5000"_s;
        // With no model the space before the dot stays, and a duration of 0 counts as known.
        QTest::newRow("empty model") << QString() << 1 << u"[ · 1 tool]"_s
                                     << std::optional<qint64>(0) << noCost << u"0.0s · —"_s;
    }

    void lines() {
        QFETCH(QString, model);
        QFETCH(int, tools);
        QFETCH(QString, session);
        QFETCH(std::optional<qint64>, durationMs);
        QFETCH(std::optional<double>, cost);
        QFETCH(QString, completion);
        QCOMPARE(Lines::sessionLine(model, tools), session);
        QCOMPARE(Lines::completionLine(durationMs, cost), completion);
        // The same bytes under a C locale with a decimal comma.
        const GermanCLocale german;
        // If the locale did not take effect, the comparisons below would only repeat those above,
        // so the row fails here instead.
        QVERIFY(german.isActive());
        QCOMPARE(Lines::sessionLine(model, tools).toUtf8(), session.toUtf8());
        QCOMPARE(Lines::completionLine(durationMs, cost).toUtf8(), completion.toUtf8());
    }

    // The pill's name for a model a run reported: the catalogue's own name
    // for its id or for the family word of a dated full name; else the id
    // capitalised as the session line writes it.
    void reportedModelName_data() {
        QTest::addColumn<Orv::Agent::Runtime>("runtime");
        QTest::addColumn<QString>("reported");
        QTest::addColumn<QString>("shown");
        using Runtime = Orv::Agent::Runtime;
        QTest::newRow("catalogue id") << Runtime::Claude << u"sonnet"_s << u"Sonnet"_s;
        QTest::newRow("dated full name")
            << Runtime::Claude << u"claude-sonnet-4-5-20250929"_s << u"Sonnet"_s;
        QTest::newRow("another family")
            << Runtime::Claude << u"claude-3-5-haiku-20241022"_s << u"Haiku"_s;
        // The whole id is a catalogue entry, so its own name is used before any of its words is
        // tried.
        QTest::newRow("exact id before words")
            << Runtime::Codex << u"gpt-5.4-mini"_s << u"GPT-5.4 Mini"_s;
        // No catalogue name fits, so only the first letter is raised; "pro" follows a hyphen and
        // stays in lower case.
        QTest::newRow("unknown") << Runtime::Codex << u"o3-pro"_s << u"O3-pro"_s;
        // Between the hyphens stand "claude", "opusx" and "1". None equals "opus", so the id is
        // shown capitalised.
        QTest::newRow("a word inside a word is no family")
            << Runtime::Claude << u"claude-opusx-1"_s << u"Claude-opusx-1"_s;
    }
    void reportedModelName() {
        QFETCH(Orv::Agent::Runtime, runtime);
        QFETCH(QString, reported);
        QFETCH(QString, shown);
        QCOMPARE(Lines::reportedModelName(reported, Orv::agentModelCatalog(runtime)), shown);
    }
};

ORV_TEST_MAIN(TimelineLinesTest)
#include "tst_TimelineLines.moc"
