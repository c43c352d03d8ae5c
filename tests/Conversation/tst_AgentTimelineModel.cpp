// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Sessions/AgentRun.h"
#include "Agents/Sessions/AgentSession.h"
#include "Conversation/Transcript/AgentTimelineModel.h"
#include "Conversation/Transcript/UsageTotals.h"
#include "GermanCLocale.h"
#include "OrvTest.h"
#include "Platform/fake/FakeClock.h"
#include "TranscriptScript.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>

#include <limits>

using namespace Orv;
using namespace Qt::StringLiterals;
using Orv::Testing::GermanCLocale;

namespace {

// The rows as the timeline shows them, computed from scratch: every event
// newest first, except results that some tool use of any run claims; a
// tool use with the first result of its id. "ID kind" or "ID kind <- RESULT".
QStringList visibleEvents(const AgentSession& session) {
    // The runs are joined in session order into one list, oldest event first, so a result in a
    // later run is paired with its tool use just as one in the same run is.
    QList<AgentEvent> all;
    for (const AgentRun* run : session.runs())
        all += run->events();
    // The set has to be complete before any row is built. The walk below goes newest first, so it
    // usually meets a result before the tool use that claims it.
    QSet<QString> uses;
    for (const AgentEvent& event : std::as_const(all)) {
        if (const auto* use = event.as<AgentEvent::ToolUse>())
            uses.insert(use->toolUseID);
    }
    QStringList rows;
    // The index is signed, so the loop ends at -1 and an empty list, starting at -1, gives no
    // rows.
    for (qsizetype i = all.size() - 1; i >= 0; --i) {
        const AgentEvent& event = all.at(i);
        const auto* result = event.as<AgentEvent::ToolResult>();
        // A claimed result gets no row even when its tool use shows a different result. After
        // "result t1 first" and "failed t1 second" both are skipped here, and the row of t1 names
        // the first.
        if (result && uses.contains(result->toolUseID))
            continue;
        QString row =
            event.eventID.toString(QUuid::WithoutBraces) + u' ' + agentEventKindName(event);
        if (const auto* use = event.as<AgentEvent::ToolUse>()) {
            // The search runs oldest first over the events of all runs, including those before the
            // tool use, and the break keeps the first match. With "result t1 early", "use t1 Read"
            // and "result t1 again", the early one is taken.
            for (const AgentEvent& candidate : std::as_const(all)) {
                const auto* answer = candidate.as<AgentEvent::ToolResult>();
                if (answer && answer->toolUseID == use->toolUseID) {
                    row += u" <- "_s + candidate.eventID.toString(QUuid::WithoutBraces);
                    break;
                }
            }
        }
        rows << row;
    }
    return rows;
}

// Writes the model's rows in the same form as `visibleEvents`, through the roles that a view
// reads, so that the two lists can be compared directly. Ids must be without braces on both sides.
QStringList modelRows(const AgentTimelineModel& model) {
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        QString line = index.data(AgentTimelineModel::EventIDRole).toString() + u' ' +
                       index.data(AgentTimelineModel::KindRole).toString();
        const QVariant result = index.data(AgentTimelineModel::MatchingToolResultRole);
        // An invalid variant stands for a row without a result; only then is the arrow left out.
        if (result.isValid())
            line += u" <- "_s + result.toMap().value(u"id"_s).toString();
        rows << line;
    }
    return rows;
}

// The ids alone, for telling whether an event whose index was lost is still, or again, among the
// rows.
QStringList rowIDs(const AgentTimelineModel& model) {
    QStringList ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids << model.index(row).data(AgentTimelineModel::EventIDRole).toString();
    return ids;
}

} // namespace

// The timeline's rows against the rows computed from scratch after every
// step, kept without resets and without re-creating rows that stay; and the
// figures of the header and the footer.
class AgentTimelineModelTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rowsFollowTheSession_data() {
        QTest::addColumn<QStringList>("steps");
        // The answer to t1 arrives while run B is the last one, so the model has to update a row
        // that belongs to run A. The answer to t2 stays within its own run.
        QTest::newRow("results across runs") << QStringList{
            u"begin A"_s,      u"init"_s,    u"use t1 Read"_s,           u"text thinking"_s,
            u"done"_s,         u"begin B"_s, u"result t1 late answer"_s, u"use t2 Bash"_s,
            u"result t2 ok"_s, u"done"_s};
        QTest::newRow("two results for one tool use")
            << QStringList{u"begin A"_s, u"use t1 Read"_s, u"result t1 first"_s,
                           u"failed t1 second"_s, u"text done"_s};
        // The early result first has a row of its own. When "use t1" arrives that row must go and
        // the result move into the new tool-use row; the second result then changes nothing
        // visible.
        QTest::newRow("a result before its tool use")
            << QStringList{u"begin A"_s, u"result t1 early"_s, u"text between"_s, u"use t1 Read"_s,
                           u"result t1 again"_s};
        // No tool use has the id t9, so this result keeps its row, also after the unrelated t1
        // arrives.
        QTest::newRow("an unclaimed result")
            << QStringList{u"begin A"_s, u"result t9 stray"_s, u"use t1 Read"_s, u"error lost"_s};
        // The fragments are no events and must add no row; they show in `streamingText` instead.
        // Together they spell "Sure, done", the text of the event that follows them.
        QTest::newRow("deltas, then the final text") << QStringList{
            u"begin A"_s,      u"use t1 Read"_s,     u"delta 0 Su"_s,   u"delta 0 re, "_s,
            u"delta 0 done"_s, u"text Sure, done"_s, u"result t1 ok"_s, u"done"_s};
        // "late 0" adds an event to the first run while the second is the last, so its row belongs
        // in the middle, not at the top. "drop 0" then writes that run's events again without it,
        // and the rows around it must survive. "stored three" appends a run that already holds two
        // events.
        QTest::newRow("stored runs, late and dropped events")
            << QStringList{u"stored one"_s,          u"begin two"_s, u"use t1 Read"_s,
                           u"late 0 afterthought"_s, u"drop 0"_s,    u"stored three"_s};
    }
    void rowsFollowTheSession() {
        QFETCH(QStringList, steps);
        FakeClock clock;
        AgentSession session(Testing::transcriptAgent(), clock);
        AgentTimelineModel model;
        // The tester checks the model's signals and indexes as they change. It and the spy below
        // are attached before `setSession`, so that call is watched too.
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.setSession(&session);
        for (const QString& step : std::as_const(steps)) {
            // Rows that stay keep their index: their delegates are kept.
            QHash<QString, QPersistentModelIndex> kept;
            // The indexes must be taken before the step runs. A persistent index follows its row
            // through inserts, moves and removals elsewhere, and turns invalid when its own row is
            // removed.
            for (int row = 0; row < model.rowCount(); ++row)
                kept.insert(model.index(row).data(AgentTimelineModel::EventIDRole).toString(),
                            QPersistentModelIndex(model.index(row)));
            Testing::runTranscriptStep(session, clock, step);
            QCOMPARE(modelRows(model), visibleEvents(session));
            // A valid index must still point at the same event. An invalid one is right only if
            // the event has left the rows: finding its id again means the row was removed and
            // inserted anew.
            for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
                if (it->isValid())
                    QCOMPARE(it->data(AgentTimelineModel::EventIDRole).toString(), it.key());
                else
                    QVERIFY2(!rowIDs(model).contains(it.key()),
                             qPrintable(u"re-created: "_s + it.key() + u" at "_s + step));
            }
            // `last()` must not be called on an empty list, so a session without runs is compared
            // with an empty text.
            QCOMPARE(model.streamingText(), session.runs().isEmpty()
                                                ? QString()
                                                : session.runs().last()->pendingPartialText());
            QCOMPARE(model.isThinking(), session.isThinking());
        }
        QCOMPARE(resets.count(), 0);
    }

    // Empty until a prompt is sent; thinking shows before any event's row.
    void emptyState() {
        FakeClock clock;
        AgentSession session(Testing::transcriptAgent(), clock);
        AgentTimelineModel model;
        QVERIFY(model.isTimelineEmpty());
        model.setSession(&session);
        QVERIFY(model.isTimelineEmpty());
        QCOMPARE(model.eventCount(), 0);
        // The spy is created after `setSession`, so the count below can come only from `beginRun`.
        QSignalSpy changes(&model, &AgentTimelineModel::stateChanged);
        session.beginRun(u"Hi"_s);
        QVERIFY(changes.count() > 0);
        QVERIFY(!model.isTimelineEmpty());
        QVERIFY(model.isThinking());
        QCOMPARE(model.eventCount(), 1);
    }

    void totals_data() {
        QTest::addColumn<QList<AgentEvent::Completion>>("completions");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("cost");
        QTest::addColumn<bool>("hasCost");
        const qint64 largest = std::numeric_limits<qint64>::max();
        // Absent costs and counts are passed as `{}`, which is a different input from zero.
        const auto completion = [](std::optional<double> cost, std::optional<qint64> input,
                                   std::optional<qint64> output) {
            return AgentEvent::Completion{u"end_turn"_s, cost, 1000, input, output};
        };
        QTest::newRow("none") << QList<AgentEvent::Completion>{} << u"0"_s << u"0"_s << u"$0.0000"_s
                              << false;
        // An absent count adds nothing: 999 and none stay 999, still below the switch to
        // thousands. The cost 0.01234 is cut to four decimals.
        QTest::newRow("999 and absent counts")
            << QList{completion(0.01234, 999, {}), completion({}, {}, 5)} << u"999"_s << u"5"_s
            << u"$0.0123"_s << true;
        // The switch happens on the sum, not on the single counts: 990 + 10 = 1000 shows as 1.0k,
        // and 1 + 12344 = 12345 as 12.3k.
        QTest::newRow("1000") << QList{completion(0.5, 990, 1), completion(0.25, 10, 12344)}
                              << u"1.0k"_s << u"12.3k"_s << u"$0.7500"_s << true;
        QTest::newRow("tokens without cost: no footer")
            << QList{completion({}, 10, 20)} << u"10"_s << u"20"_s << u"$0.0000"_s << false;
        QTest::newRow("zero cost: no footer")
            << QList{completion(0.0, 10, 20)} << u"10"_s << u"20"_s << u"$0.0000"_s << false;
        // Both sums would overflow a qint64, as in (largest - 1) + 5, and must stop at the largest
        // value.
        QTest::newRow("huge counts saturate")
            << QList{completion({}, largest - 1, largest), completion({}, 5, largest)}
            // The largest qint64 in thousands, as a double.
            << u"9223372036854776.0k"_s << u"9223372036854776.0k"_s << u"$0.0000"_s << false;
    }
    void totals() {
        QFETCH(QList<AgentEvent::Completion>, completions);
        QFETCH(QString, input);
        QFETCH(QString, output);
        QFETCH(QString, cost);
        QFETCH(bool, hasCost);
        FakeClock clock;
        AgentSession session(Testing::transcriptAgent(), clock);
        AgentTimelineModel model;
        model.setSession(&session);
        session.beginRun(u"Hi"_s);
        for (const AgentEvent::Completion& completion : std::as_const(completions))
            session.appendEvent(AgentEvent::make(completion));
        // The C library's locale is the user's: a decimal comma there
        // changes nothing.
        for (int pass = 0; pass < 2; ++pass) {
            // Declared inside the loop, so the object made in the second pass ends with that pass
            // and the first runs without one.
            std::optional<GermanCLocale> german;
            if (pass == 1) {
                german.emplace();
                QVERIFY(german->isActive());
            }
            QCOMPARE(model.inputTokensText(), input);
            QCOMPARE(model.outputTokensText(), output);
            QCOMPARE(model.costText(), cost);
            QCOMPARE(model.hasCost(), hasCost);
        }
    }
};

ORV_TEST_MAIN(AgentTimelineModelTest)
#include "tst_AgentTimelineModel.moc"
