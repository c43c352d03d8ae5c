// SPDX-License-Identifier: GPL-3.0-or-later
// The onboarding steps and their two buttons over a real settings store
// ("settings.json" read back) and the `claude` login service rooted in the
// test's folder, in each of its three states.

#include "Agents/Setup/ClaudeLoginService.h"
#include "Core/Settings/SettingsStore.h"
#include "OrvTest.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/fake/FakeCredentialProbe.h"
#include "Settings/Onboarding/OnboardingFlow.h"
#include "StoreFiles.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

using namespace Orv;
using namespace Orv::Testing;
using namespace Qt::StringLiterals;
using LoginState = ClaudeLoginService::State;
using Step = OnboardingFlow::Step;

namespace {

struct Fixture {
    StoreTestEnvironment environment;
    SettingsStore store;
    QString executable = environment.root() + u"/claude"_s;
    std::unique_ptr<ClaudeLoginService> login = std::make_unique<ClaudeLoginService>(
        std::make_unique<FakeCredentialProbe>(),
        AgentToolLocation{u"ORV_TEST_CLAUDE_PATH_UNSET"_s, {executable}});
    FakeClock clock;
    int finishes = 0;
    OnboardingFlow flow{store, *login, clock, [this] { ++finishes; }};

    // Puts the tool and its login in place as `state` says; the service
    // sees them at its next refresh only.
    bool arrange(LoginState state) {
        if (state == LoginState::NotInstalled)
            return true;
        QFile tool(executable);
        if (!tool.open(QIODevice::WriteOnly) || tool.write("#!/bin/sh\n") <= 0 ||
            !tool.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner))
            return false;
        if (state == LoginState::LoggedOut)
            return true;
        QDir().mkpath(environment.home() + u"/.claude"_s);
        QFile credentials(environment.home() + u"/.claude/.credentials.json"_s);
        return credentials.open(QIODevice::WriteOnly);
    }
    QByteArray fileBytes() const {
        finishTurnAndWrites();
        return readFileBytes(store.filePath());
    }
};

} // namespace

class OnboardingFlowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The primary button through all four steps, for each login state: its
    // title per step, where it leads, "Skip for now" on all but the last, and
    // the login read afresh before the `claude` step is drawn.
    void thePrimaryButtonWalksTheSteps_data() {
        QTest::addColumn<LoginState>("state");
        QTest::addColumn<QString>("claudeTitle");
        QTest::newRow("not installed") << LoginState::NotInstalled << u"Skip Claude"_s;
        QTest::newRow("logged out") << LoginState::LoggedOut << u"Skip Claude"_s;
        QTest::newRow("logged in") << LoginState::LoggedIn << u"Continue"_s;
    }
    void thePrimaryButtonWalksTheSteps() {
        QFETCH(LoginState, state);
        QFETCH(QString, claudeTitle);
        Fixture f;
        QCOMPARE(f.login->state(), LoginState::NotInstalled);
        QVERIFY(f.arrange(state));

        QCOMPARE(OnboardingFlow::stepCount(), 4);
        const struct {
            Step step;
            QString title;
            bool skip;
        } expected[] = {{Step::Welcome, u"Get Started"_s, true},
                        {Step::Permissions, u"Continue"_s, true},
                        {Step::ClaudeCLI, claudeTitle, true},
                        {Step::Done, u"Open Launcher"_s, false}};
        // What the views see as each step arrives.
        QList<LoginState> statesOnArrival;
        connect(&f.flow, &OnboardingFlow::stepChanged, this,
                [&] { statesOnArrival << f.login->state(); });
        for (const auto& row : expected) {
            QCOMPARE(f.flow.step(), row.step);
            QCOMPARE(f.flow.onboardingPrimaryTitle(), row.title);
            QCOMPARE(f.flow.offersSkip(), row.skip);
            QCOMPARE(f.flow.property("primaryTitle").toString(), row.title);
            if (row.step != Step::Done)
                f.flow.advanceOnboardingStep();
        }
        QCOMPARE(statesOnArrival, (QList<LoginState>{LoginState::NotInstalled, state, state}));
        QCOMPARE(f.finishes, 0);
        QVERIFY(!f.store.record().onboardingCompleted);

        // The last step's button finishes, once.
        f.flow.advanceOnboardingStep();
        QCOMPARE(f.finishes, 1);
        QCOMPARE(f.flow.step(), Step::Done);
        QVERIFY(f.store.record().onboardingCompleted);
    }

    // A re-check on the `claude` step that finds a login turns the title;
    // the same change on another step leaves it.
    void theClaudeTitleFollowsARecheck() {
        Fixture f;
        QVERIFY(f.arrange(LoginState::LoggedOut));
        f.flow.advanceOnboardingStep();
        QSignalSpy titles(&f.flow, &OnboardingFlow::primaryTitleChanged);
        QVERIFY(f.arrange(LoginState::LoggedIn));
        f.login->refresh();
        QCOMPARE(titles.count(), 0);
        f.flow.advanceOnboardingStep();
        QCOMPARE(f.flow.onboardingPrimaryTitle(), u"Continue"_s);

        Fixture g;
        QVERIFY(g.arrange(LoginState::LoggedOut));
        g.flow.advanceOnboardingStep();
        g.flow.advanceOnboardingStep();
        QCOMPARE(g.flow.onboardingPrimaryTitle(), u"Skip Claude"_s);
        QSignalSpy claudeTitles(&g.flow, &OnboardingFlow::primaryTitleChanged);
        QVERIFY(g.arrange(LoginState::LoggedIn));
        g.login->refresh();
        QCOMPARE(claudeTitles.count(), 1);
        QCOMPARE(g.flow.onboardingPrimaryTitle(), u"Continue"_s);
    }

    // "Skip for now" on the first step: the flag on disk, the host told,
    // and no later step.
    void skipOnWelcomeFinishes() {
        Fixture f;
        f.flow.finishOnboarding();
        QCOMPARE(f.finishes, 1);
        QCOMPARE(f.flow.step(), Step::Welcome);
        QVERIFY(QJsonDocument::fromJson(f.fileBytes())
                    .object()
                    .value(u"onboardingCompleted"_s)
                    .toBool());
    }

    // Run again with the flag already set: nothing is written, the host is
    // still told.
    void finishingAgainWritesNothing() {
        Fixture f;
        f.store.updateRecord([](SettingsRecord& record) { record.onboardingCompleted = true; });
        const QByteArray before = f.fileBytes();
        QVERIFY(!before.isEmpty());
        QVERIFY(QFile::remove(f.store.filePath()));
        f.flow.finishOnboarding();
        finishTurnAndWrites();
        QCOMPARE(f.finishes, 1);
        QVERIFY(!QFile::exists(f.store.filePath()));
    }

    // The host may drop the flow from its finish callback.
    void theHostMayDropTheFlowWhenItFinishes() {
        StoreTestEnvironment environment;
        SettingsStore store;
        ClaudeLoginService login(std::make_unique<FakeCredentialProbe>(),
                                 AgentToolLocation{u"ORV_TEST_CLAUDE_PATH_UNSET"_s, {}});
        FakeClock clock;
        std::unique_ptr<OnboardingFlow> flow;
        flow = std::make_unique<OnboardingFlow>(store, login, clock, [&] { flow.reset(); });
        // A reveal still waiting goes with the flow.
        flow->revealWelcomeContent();
        for (int press = 0; press < 4; ++press)
            flow->advanceOnboardingStep();
        QVERIFY(!flow);
        QVERIFY(store.record().onboardingCompleted);
        clock.advance(OnboardingFlow::welcomeRevealDelay);
    }

    // The welcome texts show once the step has been on screen for its
    // moment, on the flow's clock; asking again meanwhile does not start the
    // wait over, and once shown they stay.
    void theWelcomeTextsShowAfterTheirMoment() {
        Fixture f;
        QSignalSpy changes(&f.flow, &OnboardingFlow::welcomeContentVisibleChanged);
        QVERIFY(!f.flow.welcomeContentVisible());
        f.flow.revealWelcomeContent();
        f.clock.advance(std::chrono::milliseconds(60));
        f.flow.revealWelcomeContent();
        f.clock.advance(std::chrono::milliseconds(39));
        QVERIFY(!f.flow.welcomeContentVisible());
        f.clock.advance(std::chrono::milliseconds(1));
        QVERIFY(f.flow.welcomeContentVisible());
        f.flow.revealWelcomeContent();
        f.clock.advance(std::chrono::seconds(1));
        QVERIFY(f.flow.welcomeContentVisible());
        QCOMPARE(changes.size(), 1);
    }
};

ORV_TEST_MAIN(OnboardingFlowTest)
#include "tst_OnboardingFlow.moc"
