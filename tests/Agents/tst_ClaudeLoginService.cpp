// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the claude tool is installed and logged in.

#include "Agents/Setup/ClaudeLoginService.h"
#include "OrvTest.h"
#include "Platform/fake/FakeCredentialProbe.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
using Orv::AgentToolLocation;
using Orv::ClaudeLoginService;
using Orv::FakeCredentialProbe;
using Orv::Testing::TestEnvironment;
using State = ClaudeLoginService::State;

namespace {

// The name the service must look up in the secret store. The tests insert an item under it and
// also expect exactly this string in the list of lookups.
const QString itemService = u"Claude Code-credentials"_s;

// The claude location with nothing but a folder of the test's own: no
// variable a user set and no install of the machine can answer.
AgentToolLocation testLocation(const QString& executable) {
    // The first field names an environment variable and the second lists the paths to try. The
    // tests depend on no variable of this name being set where they run.
    return AgentToolLocation{u"ORV_TEST_CLAUDE_PATH_UNSET"_s, {executable}};
}

// setPermissions() replaces the whole set, so reading and writing are named along with execution.
// The script is never run; it has only to exist and be executable.
bool makeExecutable(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("#!/bin/sh\n") > 0 &&
           file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                               QFileDevice::ExeOwner);
}

// Opening for writing creates the file and leaves it empty. That is enough for the "file only"
// row, so its presence counts as a login and not its content.
bool makeCredentialsFile(const TestEnvironment& env) {
    QDir().mkpath(env.home() + u"/.claude"_s);
    QFile file(env.home() + u"/.claude/.credentials.json"_s);
    return file.open(QIODevice::WriteOnly);
}

// A service over an empty fake secret store, made before the executable.
struct Fixture {
    // Members are initialised in the order they are declared, and executable calls env.root(), so
    // env has to stay above it. They are destroyed in reverse, so the service goes before the
    // environment it looks into.
    TestEnvironment env;
    QString executable = env.root() + u"/claude"_s;
    // Not owned: the probe belongs to the service, and this pointer is valid only as long as the
    // service lives.
    FakeCredentialProbe* probe = nullptr;
    std::unique_ptr<ClaudeLoginService> service;

    Fixture() {
        auto owned = std::make_unique<FakeCredentialProbe>();
        // Taken before the move, after which owned is null.
        probe = owned.get();
        service = std::make_unique<ClaudeLoginService>(std::move(owned), testLocation(executable));
    }
};

} // namespace

class ClaudeLoginServiceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The installation is checked first: without the executable the state is NotInstalled whatever
    // logins exist, and the store isn't asked. With it, either the item or the file is enough for
    // LoggedIn.
    void state_data() {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("item");
        QTest::addColumn<bool>("file");
        QTest::addColumn<State>("expected");
        QTest::addColumn<bool>("storeAsked");

        QTest::newRow("not installed, both logins")
            << false << true << true << State::NotInstalled << false;
        QTest::newRow("not installed, nothing")
            << false << false << false << State::NotInstalled << false;
        QTest::newRow("item and file") << true << true << true << State::LoggedIn << true;
        QTest::newRow("item only") << true << true << false << State::LoggedIn << true;
        QTest::newRow("file only") << true << false << true << State::LoggedIn << true;
        QTest::newRow("neither") << true << false << false << State::LoggedOut << true;
    }

    void state() {
        QFETCH(bool, installed);
        QFETCH(bool, item);
        QFETCH(bool, file);
        QFETCH(State, expected);
        QFETCH(bool, storeAsked);
        TestEnvironment env;
        const QString executable = env.root() + u"/claude"_s;
        // The executable, the file and the item are all in place before the service is created, so
        // its first read needs no refresh to find them.
        if (installed)
            QVERIFY(makeExecutable(executable));
        if (file)
            QVERIFY(makeCredentialsFile(env));
        auto probe = std::make_unique<FakeCredentialProbe>();
        FakeCredentialProbe* store = probe.get();
        if (item)
            store->services.insert(itemService);

        const ClaudeLoginService service(std::move(probe), testLocation(executable));
        // The start of the program does not wait on the secret store: the
        // first read looks.
        QCOMPARE(store->asked(), QStringList{});
        QCOMPARE(service.state(), expected);
        QCOMPARE(service.resolvedBinaryPath(),
                 installed ? std::optional(executable) : std::nullopt);
        // The list must hold one entry, not merely contain it: reading the state and then the path
        // asks the store once in total.
        QCOMPARE(store->asked(), storeAsked ? QStringList{itemService} : QStringList{});
    }

    // Refreshing notifies only what changed: nothing, the state alone, or
    // both properties when the executable goes.
    void refresh_notifiesChangesOnly() {
        Fixture fixture;
        ClaudeLoginService& service = *fixture.service;
        // This read fixes the remembered answer, so the file made next goes unnoticed until
        // refresh().
        QCOMPARE(service.state(), State::NotInstalled); // read before the executable is made
        QVERIFY(makeExecutable(fixture.executable));
        QCOMPARE(service.state(), State::NotInstalled); // until a refresh
        // The spies are attached after the first reads, so both counts start at 0 and cover the
        // refreshes alone.
        QSignalSpy stateChanged(&service, &ClaudeLoginService::stateChanged);
        QSignalSpy pathChanged(&service, &ClaudeLoginService::resolvedBinaryPathChanged);

        service.refresh();
        QCOMPARE(service.state(), State::LoggedOut);
        QCOMPARE(service.resolvedBinaryPath(), std::optional(fixture.executable));
        QCOMPARE(stateChanged.size(), 1);
        QCOMPARE(pathChanged.size(), 1);

        // Nothing changed on disk or in the store, so both counts stay at 1.
        service.refresh();
        QCOMPARE(stateChanged.size(), 1);
        QCOMPARE(pathChanged.size(), 1);

        // The item is added through the raw pointer to the probe the service already owns. The
        // path stays the same, so only the state count rises, from 1 to 2.
        fixture.probe->services.insert(itemService);
        service.refresh();
        QCOMPARE(service.state(), State::LoggedIn);
        QCOMPARE(stateChanged.size(), 2);
        QCOMPARE(pathChanged.size(), 1);

        // The item is still in the store, so this also shows that a missing executable outweighs a
        // login that was found earlier.
        QVERIFY(QFile::remove(fixture.executable));
        service.refresh();
        QCOMPARE(service.state(), State::NotInstalled);
        QCOMPARE(service.resolvedBinaryPath(), std::nullopt);
        // Read through the property system, the absent path becomes an empty string, the form a
        // binding sees in place of nullopt.
        QCOMPARE(service.property("resolvedBinaryPath").toString(), QString());
        QCOMPARE(stateChanged.size(), 3);
        QCOMPARE(pathChanged.size(), 2);
    }
};

ORV_TEST_MAIN(ClaudeLoginServiceTest)
#include "tst_ClaudeLoginService.moc"
