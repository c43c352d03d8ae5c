// SPDX-License-Identifier: GPL-3.0-or-later
// The re-check before a process is acted on: over fake /proc readings, and
// over the real /proc with a child process.

#include "OrvTest.h"
#include "Platform/Processes/ProcessSignaller.h"
#include "Platform/fake/FakeProcessReader.h"
#include "Platform/linux/ProcProcessReader.h"

#include <QProcess>

#include <csignal>
#include <unistd.h>

using namespace Orv;

namespace {

// Checks that a signal or window action reaches a process only while its pid, start time and owner
// still match what was listed. The table-driven test feeds made-up readings and records what would
// have been sent, so a refusal shows both in the returned value and in an empty record. The last
// test repeats the refusals with the real kill() on a child shell, whose exit status tells which
// signal arrived.
constexpr uint ownUid = 1000;
constexpr quint64 listedStart = 4242;

struct Sent {
    qint32 pid = 0;
    int signal = 0;
    // Lets QCOMPARE compare whole lists of sent signals.
    friend bool operator==(const Sent&, const Sent&) = default;
};

} // namespace

class ProcessSignallerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void signalsOnlyTheListedProcessOfTheUser_data() {
        QTest::addColumn<qint32>("pid");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<quint64>("startTimeNow");
        QTest::addColumn<uint>("uidNow");
        QTest::addColumn<bool>("sent");
        QTest::newRow("the same process") << 4312 << true << listedStart << ownUid << true;
        // Only the start time differs from the accepted row, so the refusal has a single cause;
        // the next row does the same with the uid.
        QTest::newRow("pid reused by another program")
            << 4312 << true << listedStart + 90 << ownUid << false;
        QTest::newRow("another user's process") << 4312 << true << listedStart << 0u << false;
        QTest::newRow("exited") << 4312 << false << listedStart << ownUid << false;
        // kill() reads 0, -1 and negative pids as groups of processes, and 1 is init.
        QTest::newRow("pid 1") << 1 << true << listedStart << ownUid << false;
        // The fake reader does hold a matching reading for this pid, so only the pid's own value
        // can cause the refusal.
        QTest::newRow("pid 0") << 0 << true << listedStart << ownUid << false;
        QTest::newRow("pid -1") << -1 << true << listedStart << ownUid << false;
        QTest::newRow("a process group") << -4312 << true << listedStart << ownUid << false;
    }
    void signalsOnlyTheListedProcessOfTheUser() {
        QFETCH(qint32, pid);
        QFETCH(bool, readable);
        QFETCH(quint64, startTimeNow);
        QFETCH(uint, uidNow);
        QFETCH(bool, sent);
        FakeProcessReader reader;
        // Without a reading the reader knows no such process, which stands for one that has
        // exited.
        if (readable)
            reader.set(pid, {startTimeNow, uidNow, u"/usr/bin/tool"_qs});
        QList<Sent> delivered;
        // Records the call in place of kill() and returns 0, which is kill()'s value for success.
        const ProcessSignaller signaller(reader, ownUid, [&](qint32 target, int signal) {
            delivered.append({target, signal});
            return 0;
        });

        QCOMPARE(signaller.isSameOwnProcess({pid, listedStart}), sent);
        // Windows are raised and closed under the same rule.
        RunningApp listed;
        listed.pid = pid;
        listed.startTime = listedStart;
        listed.windows = {7, 9};
        QCOMPARE(signaller.windowsToActOn({listed}, {pid, listedStart}),
                 (sent ? QList<quint32>{7, 9} : QList<quint32>{}));
        QCOMPARE(signaller.send({pid, listedStart}, SIGTERM), sent);
        QCOMPARE(delivered, (sent ? QList<Sent>{{pid, SIGTERM}} : QList<Sent>{}));
    }

    void aFailedKillIsNotReportedAsDelivered() {
        FakeProcessReader reader;
        reader.set(4312, {listedStart, ownUid, {}});
        const ProcessSignaller signaller(reader, ownUid, [](qint32, int) { return -1; });
        // The identity matches here, so the false answer can only come from the -1.
        QVERIFY(!signaller.send({4312, listedStart}, SIGTERM));
    }

    // A child that leaves with status 7 on SIGTERM: had any refused SIGKILL
    // reached it, it would have died by that signal instead.
    void realProcess_refusedSignalsNeverArrive() {
        QProcess child;
        // A shell runs a trap only once its foreground command ends, but a signal interrupts wait
        // at once; hence the sleep runs in the background. The trap ends that sleep through $! so
        // it does not linger. It is set before "ready" is printed, so output proves that SIGTERM
        // will be caught.
        child.start(u"/bin/sh"_qs,
                    {u"-c"_qs, u"trap 'kill $!; exit 7' TERM; sleep 60 & echo ready; wait"_qs});
        QVERIFY(child.waitForReadyRead(10000));
        const qint32 pid = qint32(child.processId());
        const ProcProcessReader reader;
        const auto reading = reader.read(pid);
        QVERIFY(reading);
        const ProcessIdentity listed{pid, reading->startTime};
        const auto kill = [](qint32 target, int signal) { return ::kill(target, signal); };

        const ProcessSignaller asListed(reader, ::getuid(), kill);
        // A start time one off from the real reading stands for a reused pid.
        QVERIFY(!asListed.send({pid, listed.startTime + 1}, SIGKILL));
        const ProcessSignaller asAnotherUser(reader, ::getuid() + 1, kill);
        QVERIFY(!asAnotherUser.send(listed, SIGKILL));

        QVERIFY(asListed.send(listed, SIGTERM));
        // This also reaps the child; until then its pid would stay in /proc as a zombie.
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 7);
        // Gone now: its pid reads as no process, or as another one.
        QVERIFY(!asListed.isSameOwnProcess(listed));
    }
};

ORV_TEST_MAIN(ProcessSignallerTest)
#include "tst_ProcessSignaller.moc"
