// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Sessions/AgentSession.h"
#include "Conversation/Transcript/ChatTranscriptModel.h"
#include "Conversation/Transcript/ChatTranscriptRows.h"
#include "OrvTest.h"
#include "Platform/fake/FakeClock.h"
#include "TranscriptScript.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <memory>

using namespace Qt::StringLiterals;
using Orv::AgentSession;
using Orv::ChatTranscriptModel;
using Orv::ChatTranscriptRow;
using Orv::FakeClock;
using namespace Orv::Testing;

namespace {

// The model's rows as a view reads them through the roles.
QStringList modelRows(const ChatTranscriptModel& model, bool withIDs) {
    QStringList lines;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        const QVariantMap event = index.data(ChatTranscriptModel::EventRole).toMap();
        // The single-value roles have to agree with the event map they are taken from. A mismatch
        // adds a line that no expected list contains, so every comparison made through this
        // function fails without a separate check in the tests.
        if (index.data(ChatTranscriptModel::EventIDRole) != event.value(u"id"_s) ||
            index.data(ChatTranscriptModel::KindRole) != event.value(u"kind"_s) ||
            index.data(ChatTranscriptModel::AgentNameRole) != u"Helper"_s)
            lines << u"<roles disagree>"_s;
        lines << describeTranscriptRow(
            event, index.data(ChatTranscriptModel::MatchingToolResultRole),
            index.data(ChatTranscriptModel::IsStreamingRole).toBool(), withIDs);
    }
    return lines;
}

// The rows computed from scratch.
QStringList rowsFromScratch(const AgentSession& session, bool withIDs) {
    // The settled rows come first and the tail row, thinking or streaming, goes after them if
    // there is one. The model has to keep that same order while it applies single updates.
    QList<ChatTranscriptRow> rows = Orv::rowEvents(session);
    if (const auto tail = Orv::transcriptTailRow(session))
        rows << *tail;
    return describeTranscriptRows(rows, withIDs);
}

// What the model told its views, one line per signal.
class ChangeLog {
public:
    // The lambdas hold `this`, so `m_context` is the receiver of every connection: when the log is
    // destroyed its connections go too, and a model that outlives it calls nothing stale. Only
    // signals sent after construction are recorded, which is why a test creates the log just
    // before the step it wants to watch.
    explicit ChangeLog(const QAbstractItemModel& model) {
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, &m_context,
                         [this](const QModelIndex&, int first, int last) {
                             m_lines << u"insert "_s + range(first, last);
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, &m_context,
                         [this](const QModelIndex&, int first, int last) {
                             m_lines << u"remove "_s + range(first, last);
                         });
        QObject::connect(&model, &QAbstractItemModel::dataChanged, &m_context,
                         [this](const QModelIndex& top, const QModelIndex& bottom) {
                             m_lines << u"change "_s + range(top.row(), bottom.row());
                         });
        QObject::connect(&model, &QAbstractItemModel::modelReset, &m_context,
                         [this] { m_lines << u"reset"_s; });
        QObject::connect(&model, &QAbstractItemModel::layoutChanged, &m_context,
                         [this] { m_lines << u"layout"_s; });
        QObject::connect(&model, &QAbstractItemModel::rowsMoved, &m_context,
                         [this] { m_lines << u"move"_s; });
    }

    // Taking the lines also empties the log, so a second call lists only what happened since the
    // first.
    QStringList take() { return std::exchange(m_lines, {}); }

private:
    // A single row is written as one number and a block as two: rows 2 to 2 give "2", rows 0 to 1
    // give "0-1". Expected lists therefore tell one removal of two rows from two removals of one
    // row.
    static QString range(int first, int last) {
        return first == last ? QString::number(first)
                             : QString::number(first) + u'-' + QString::number(last);
    }

    QObject m_context;
    QStringList m_lines;
};

// Member order matters here. The session is built on the clock and the tester on the model, and
// destruction runs backwards, so the tester goes before the model and the model before the session
// it shows.
struct Fixture {
    FakeClock clock;
    AgentSession session{transcriptAgent(), clock};
    ChatTranscriptModel model;
    // The tester listens to the model's signals and checks the item model contract after each
    // change, so a wrong row range fails the running test even where no comparison covers it.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::QtTest};
};

} // namespace

// Script steps act on the session, and the model hears of them only through the session. Contents
// are checked against a fresh computation from the same session, and signals against hand-written
// lists, so an error in the incremental update shows even when the final rows happen to be right.
class ChatTranscriptModelTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Scripted conversations. After every step the model's rows equal the
    // rows computed from scratch, ids included; the last rows are listed.
    // `attachAt` is the number of steps taken before the model is given the
    // session.
    void followsTheSession_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<int>("attachAt");
        QTest::addColumn<QStringList>("rows");

        // The result arrives after the second prompt but belongs to a tool use of the first run.
        // `init` and `done` give no row and the result gives none of its own, so eight steps end
        // as four rows.
        const QStringList folding{u"begin read it"_s, u"init"_s,       u"use t1 Read"_s,
                                  u"done"_s,          u"begin next"_s, u"result t1 ok"_s,
                                  u"text fine"_s,     u"done"_s};
        const QStringList foldedRows{u"user(read it)"_s, u"toolUse(t1 Read <- ok)"_s,
                                     u"user(next)"_s, u"assistant(fine)"_s};
        QTest::newRow("a result folds into its tool use across runs") << folding << 0 << foldedRows;
        // Four steps run first, so the model starts with the tool use unanswered and receives the
        // result as an update.
        QTest::newRow("the same, shown from the middle") << folding << 4 << foldedRows;
        // Eight is the number of steps, so the model builds everything in `setSession` and gets no
        // update at all.
        QTest::newRow("the same, shown at the end") << folding << 8 << foldedRows;

        // A later tool use with the same id shows the first result too, and the second result gets
        // no row.
        QTest::newRow("two results for one tool use: the first one shows")
            << QStringList{u"begin go"_s, u"use t1 Bash"_s, u"result t1 first"_s,
                           u"failed t1 second"_s, u"use t1 Bash"_s}
            << 0
            << QStringList{u"user(go)"_s, u"toolUse(t1 Bash <- first)"_s,
                           u"toolUse(t1 Bash <- first)"_s};

        // Until the tool use comes, the results stand as rows of their own. It then takes away
        // both t1 rows, while t9, which has no tool use, keeps its row. "late" changes nothing,
        // because "early" was the first.
        QTest::newRow("results before their tool use lose their rows when it comes")
            << QStringList{u"begin go"_s,        u"result t1 early"_s,  u"text between"_s,
                           u"failed t1 again"_s, u"result t9 orphan"_s, u"use t1 Read"_s,
                           u"result t1 late"_s}
            << 0
            << QStringList{u"user(go)"_s, u"assistant(between)"_s, u"toolResult(t9 orphan)"_s,
                           u"toolUse(t1 Read <- early)"_s};

        QTest::newRow("blank assistant texts are dropped, others kept untrimmed")
            << QStringList{u"begin hi"_s, u"text    "_s, u"text \n\t \n"_s, u"text  two words \n"_s,
                           u"text "_s}
            << 0 << QStringList{u"user(hi)"_s, u"assistant( two words \n)"_s};

        QTest::newRow("pending text of spaces is the streaming row")
            << QStringList{u"begin hi"_s, u"delta 0    "_s, u"delta 0 \n"_s, u"text hello"_s} << 0
            << QStringList{u"user(hi)"_s, u"assistant(hello)"_s};
        // One space separates the block number from the text, so the four spaces in the step leave
        // three in the row. The rule that drops blank texts does not apply to text still
        // streaming.
        QTest::newRow("pending text of spaces, still streaming")
            << QStringList{u"begin hi"_s, u"delta 0    "_s} << 0
            << QStringList{u"user(hi)"_s, u"streaming(   )"_s};

        QTest::newRow("thinking until text streams, and again for the next prompt")
            << QStringList{u"begin one"_s,   u"init"_s,           u"delta 0 Hel"_s, u"delta 0 lo"_s,
                           u"delta 1 new"_s, u"text Hello new"_s, u"done"_s,        u"begin two"_s}
            << 0
            << QStringList{u"user(one)"_s, u"assistant(Hello new)"_s, u"user(two)"_s,
                           u"thinking()"_s};
        // The unfinished text never became an event, so the new prompt leaves no trace of
        // "partial" and the tail is the thinking row again.
        QTest::newRow("a new prompt while the last reply still streams")
            << QStringList{u"begin one"_s, u"delta 0 partial"_s, u"done"_s, u"begin two"_s} << 0
            << QStringList{u"user(one)"_s, u"user(two)"_s, u"thinking()"_s};

        QTest::newRow("errors, user events, starts and completions")
            << QStringList{u"init"_s, u"user typed <b>x</b>"_s, u"error it broke"_s, u"done"_s} << 0
            << QStringList{u"user(typed <b>x</b>)"_s, u"error(it broke)"_s};

        // The drops undo both the afterthought and the result of t2, so the tool use ends up
        // unanswered. Attaching after one step means the first run is loaded and the rest is
        // followed.
        QTest::newRow("assembled runs, late events and rewritten runs")
            << QStringList{u"stored first"_s,    u"begin second"_s,
                           u"use t2 Grep"_s,     u"late 0 afterthought"_s,
                           u"result t2 found"_s, u"drop 0"_s,
                           u"drop 1"_s,          u"stored third"_s}
            << 1 << QStringList{u"user(first)"_s,  u"assistant(reply to first)"_s,
                                u"user(second)"_s, u"toolUse(t2 Grep)"_s,
                                u"user(third)"_s,  u"assistant(reply to third)"_s};
        // The result loses its own row when the tool use arrives and must get it back, with the
        // same id, once that tool use is gone.
        QTest::newRow("a rewritten run brings back a result's own row")
            << QStringList{u"begin go"_s, u"result t3 kept"_s, u"use t3 Read"_s, u"drop 0"_s} << 0
            << QStringList{u"user(go)"_s, u"toolResult(t3 kept)"_s};
    }
    void followsTheSession() {
        QFETCH(QStringList, steps);
        QFETCH(int, attachAt);
        QFETCH(QStringList, rows);

        Fixture f;
        ChangeLog log(f.model);
        // The loop makes one pass more than there are steps. Each pass compares before it runs a
        // step, so the extra one checks the state after the last step and also lets `attachAt`
        // equal the number of steps.
        for (int step = 0; step <= steps.size(); ++step) {
            if (step == attachAt)
                f.model.setSession(&f.session);
            if (step >= attachAt)
                QCOMPARE(modelRows(f.model, true), rowsFromScratch(f.session, true));
            if (step < steps.size())
                runTranscriptStep(f.session, f.clock, steps.at(step));
        }
        QCOMPARE(modelRows(f.model, false), rows);
        const QStringList changes = log.take();
        // The log was connected before `setSession`, so even attaching has to be told as
        // insertions. A reset would make a view rebuild all its delegates.
        QVERIFY2(!changes.contains(u"reset"_s) && !changes.contains(u"layout"_s) &&
                     !changes.contains(u"move"_s),
                 qPrintable(changes.join(u", "_s)));
    }

    // What one step tells a view: rows are inserted, removed or changed where
    // they stand, so the rows around them keep their delegates.
    void changesInPlace_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QStringList>("changes");

        // These steps leave the prompt at row 0, the first reply at row 1 and the streaming row at
        // row 2, which is what the numbers below refer to.
        const QStringList streaming{u"begin hi"_s, u"text one"_s, u"delta 0 Hel"_s};
        QTest::newRow("a fragment changes the streaming row")
            << streaming << u"delta 0 lo"_s << QStringList{u"change 2"_s};
        // The reply is inserted at 2 and pushes the streaming row to 3, where it is removed once
        // the session clears the streamed text.
        QTest::newRow("the final text takes the streaming row's place")
            << streaming << u"text Hello"_s << QStringList{u"insert 2"_s, u"remove 3"_s};
        QTest::newRow("a fragment of another block starts the streaming row over")
            << streaming << u"delta 1 x"_s << QStringList{u"remove 2"_s, u"insert 2"_s};
        QTest::newRow("the first fragment replaces the thinking row")
            << QStringList{u"begin hi"_s} << u"delta 0 He"_s
            << QStringList{u"remove 1"_s, u"insert 1"_s};
        QTest::newRow("a prompt adds its row and the thinking row")
            << QStringList{u"begin hi"_s, u"text one"_s, u"done"_s} << u"begin two"_s
            << QStringList{u"insert 2"_s, u"insert 3"_s};
        // The two uses of t1 stand at rows 1 and 3, and both show the result. They are reported
        // from the last one up.
        QTest::newRow("a result changes the rows of its tool use")
            << QStringList{u"begin hi"_s, u"use t1 Read"_s, u"text a"_s, u"use t1 Read"_s}
            << u"result t1 ok"_s << QStringList{u"change 3"_s, u"change 1"_s};
        // Removing row 3 before row 1 keeps the lower index valid. Two rows are left, so the tool
        // use goes in at 2.
        QTest::newRow("a tool use removes the rows of earlier results")
            << QStringList{u"begin hi"_s, u"result t1 a"_s, u"text a"_s, u"result t1 b"_s}
            << u"use t1 Read"_s << QStringList{u"remove 3"_s, u"remove 1"_s, u"insert 2"_s};
        // The stored run fills rows 0 and 1, so its late event lands at 2, ahead of the second
        // prompt.
        QTest::newRow("a late event of an earlier run is inserted in its place")
            << QStringList{u"stored one"_s, u"begin two"_s, u"text b"_s} << u"late 0 a"_s
            << QStringList{u"insert 2"_s};
    }
    void changesInPlace() {
        QFETCH(QStringList, before);
        QFETCH(QString, step);
        QFETCH(QStringList, changes);

        Fixture f;
        f.model.setSession(&f.session);
        for (const QString& earlier : before)
            runTranscriptStep(f.session, f.clock, earlier);
        // The log starts after the preparing steps, so it holds the signals of the one step under
        // test.
        ChangeLog log(f.model);
        runTranscriptStep(f.session, f.clock, step);
        QCOMPARE(log.take(), changes);
        QCOMPARE(modelRows(f.model, true), rowsFromScratch(f.session, true));
    }

    // Every update of the session (a prompt, an event, a fragment) reaches
    // the view once, after the rows show it; a new session replaces the rows.
    void reportsUpdatesAndSessions() {
        Fixture f;
        QSignalSpy updates(&f.model, &ChatTranscriptModel::sessionUpdated);
        QStringList rowsAtUpdate;
        connect(&f.model, &ChatTranscriptModel::sessionUpdated, this,
                [&] { rowsAtUpdate << modelRows(f.model, false).join(u','); });
        f.model.setSession(&f.session);
        for (const QString& step : {u"begin hi"_s, u"delta 0 a"_s, u"text ab"_s})
            runTranscriptStep(f.session, f.clock, step);
        // The session clears the streamed text after it announces the reply.
        QCOMPARE(rowsAtUpdate, (QStringList{u"user(hi)"_s, u"user(hi),streaming(a)"_s,
                                            u"user(hi),assistant(ab),streaming(a)"_s}));

        auto other = std::make_unique<AgentSession>(transcriptAgent(), f.clock);
        other->beginRun(u"elsewhere"_s);
        ChangeLog log(f.model);
        f.model.setSession(other.get());
        // The streaming row was cleared by now, so the old session has two rows, which go as one
        // block. The new ones arrive singly.
        QCOMPARE(log.take(), (QStringList{u"remove 0-1"_s, u"insert 0"_s, u"insert 1"_s}));
        QCOMPARE(modelRows(f.model, false), (QStringList{u"user(elsewhere)"_s, u"thinking()"_s}));

        // The first session is still alive here; its updates must no longer reach the model.
        updates.clear();
        runTranscriptStep(f.session, f.clock, u"text unseen"_s);
        QCOMPARE(updates.count(), 0);

        QSignalSpy sessionChanges(&f.model, &ChatTranscriptModel::sessionChanged);
        // Destroying the shown session has to empty the model and null its pointer, with one
        // `sessionChanged`.
        other.reset();
        QCOMPARE(log.take(), QStringList{u"remove 0-1"_s});
        QCOMPARE(f.model.session(), nullptr);
        QCOMPARE(sessionChanges.count(), 1);
    }
};

ORV_TEST_MAIN(ChatTranscriptModelTest)
#include "tst_ChatTranscriptModel.moc"
