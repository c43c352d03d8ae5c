// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChatViewer/Workspace/ChatWorkspace.h"
#include "ChatViewerFixture.h"
#include "EventLoop.h"
#include "OrvTest.h"

#include <QPointer>
#include <QSignalSpy>

#include <functional>

using namespace Qt::StringLiterals;
using Orv::AgentSession;
using Orv::ChatHistoryEntry;
using Orv::ChatWorkspace;
using Orv::FakeClock;
using Orv::WorkspaceCWD;
using Orv::Testing::chatAgent;
using Orv::Testing::chatSessionID;

namespace {

// Exercises a workspace object directly, without a window or a service: which writes to it emit a
// change signal, and how long a conversation lives after another takes its place. The first test
// runs one stored change per row against a freshly prepared workspace and counts a single signal.
// The second hands over two sessions in turn and delivers the deferred deletion by hand.
WorkspaceCWD folder(const QString& path) {
    return WorkspaceCWD{QUrl::fromLocalFile(path)};
}

// The dates are fixed, so two calls with the same arguments build equal entries. The equal history
// row depends on that.
ChatHistoryEntry entry(int number, qint64 turns, int lastMinute = 0) {
    ChatHistoryEntry value;
    value.summary.id = chatSessionID(number);
    value.summary.firstPrompt = u"Why?"_s;
    value.summary.startedAt = QDateTime(QDate(2026, 2, 1), QTime(9, 0), Qt::UTC);
    value.summary.lastEventAt = QDateTime(QDate(2026, 2, 1), QTime(9, lastMinute), Qt::UTC);
    value.summary.turnCount = turns;
    value.agent = chatAgent(u"orv-claude"_s, u"Claude"_s);
    return value;
}

// A change to a workspace that starts in "/work/a" with the history of one
// entry and not loading.
using Change = std::function<void(ChatWorkspace&)>;

} // namespace

class ChatWorkspaceTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Equal values are stored silently, so views that read them are not
    // drawn again; the open conversation notifies every write.
    void notifications_data() {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<int>("count");

        QTest::newRow("same folder")
            << Change([](ChatWorkspace& w) { w.setCwd(folder(u"/work/a"_s)); })
            << QByteArray("cwdChanged()") << 0;
        // The trailing slash makes a different value: folders are compared as given, without
        // normalising the path.
        QTest::newRow("folder with a trailing slash")
            << Change([](ChatWorkspace& w) { w.setCwd(folder(u"/work/a/"_s)); })
            << QByteArray("cwdChanged()") << 1;
        QTest::newRow("equal history")
            << Change([](ChatWorkspace& w) { w.setHistory({entry(1, 2)}); })
            << QByteArray("historyChanged()") << 0;
        QTest::newRow("a conversation grew a turn")
            << Change([](ChatWorkspace& w) { w.setHistory({entry(1, 3)}); })
            << QByteArray("historyChanged()") << 1;
        // The turn count stays 2 and only the last event moves, from 9:00 to 9:05, so the
        // comparison has to cover more than the turns.
        QTest::newRow("a conversation's last event moved")
            << Change([](ChatWorkspace& w) { w.setHistory({entry(1, 2, 5)}); })
            << QByteArray("historyChanged()") << 1;
        QTest::newRow("same loading flag")
            << Change([](ChatWorkspace& w) { w.setIsLoadingHistory(false); })
            << QByteArray("isLoadingHistoryChanged()") << 0;
        QTest::newRow("loading") << Change([](ChatWorkspace& w) { w.setIsLoadingHistory(true); })
                                 << QByteArray("isLoadingHistoryChanged()") << 1;
        // Nothing is open at the start, so both writes put null over null. Two signals show that
        // this setter, unlike the others, does not compare first.
        QTest::newRow("no conversation over none, twice") << Change([](ChatWorkspace& w) {
            w.setActiveSession(nullptr);
            w.setActiveSession(nullptr);
        }) << QByteArray("activeSessionChanged()") << 2;
    }

    void notifications() {
        QFETCH(Change, change);
        QFETCH(QByteArray, signal);
        QFETCH(int, count);
        ChatWorkspace workspace(folder(u"/work/a"_s));
        // Set before the spy exists, so this first write is not counted; it is the baseline that
        // the history rows compare with.
        workspace.setHistory({entry(1, 2)});
        // The string form of QSignalSpy expects what SIGNAL() produces, a signature led by Qt's
        // signal code. The macro supplies that prefix, since the signal's name is known only at
        // run time.
        const QByteArray signature = QByteArray(QT_STRINGIFY(QSIGNAL_CODE)) + signal;
        QSignalSpy spy(&workspace, signature.constData());
        change(workspace);
        QCOMPARE(spy.size(), count);
    }

    // A replaced conversation stays valid for the rest of the turn, so a
    // view still bound to it can let go, and is deleted on a later one.
    void replacedSessionIsDeletedLater() {
        // Declared before the workspace, so it outlives the sessions made with it that the
        // workspace still owns at the end.
        FakeClock clock;
        ChatWorkspace workspace(folder(u"/work/a"_s));
        const auto agent = chatAgent(u"orv-claude"_s, u"Claude"_s);
        workspace.setActiveSession(std::make_unique<AgentSession>(agent, clock));
        // The guarded pointer turns null when the session is destroyed, which lets the checks
        // below see the moment of deletion without touching freed memory.
        const QPointer<AgentSession> first = workspace.activeSession();
        workspace.setActiveSession(std::make_unique<AgentSession>(agent, clock));
        QVERIFY(first);
        QVERIFY(workspace.activeSession() != first.data());
        // The test has not returned to the event loop, so the pending deletion is delivered
        // explicitly; the null receiver means every object's.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!first);
        // Only the replaced session goes; the one that took its place survives the same delivery.
        QVERIFY(workspace.activeSession());
    }
};

ORV_TEST_MAIN(ChatWorkspaceTest)
#include "tst_ChatWorkspace.moc"
