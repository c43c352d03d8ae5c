// SPDX-License-Identifier: GPL-3.0-or-later
#include "AgentMode/Tabs/AgentModeChrome.h"
#include "AgentModeFixture.h"
#include "OrvTest.h"

#include <QSignalSpy>

using Orv::AgentModeChrome;
using Orv::AgentProvider;
using Orv::ModeChrome;
using Orv::Testing::AgentProviderFixture;
using ViewState = Orv::AgentProvider::ViewState;

// What the agent modes hand the panel: the prompt's caret and the arrows.
class AgentModeChromeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every request moves the caret, also a second one to the same place:
    // the token changes each time, the locations only when they change.
    void caretRestoreRequestsAlwaysNotify() {
        AgentProviderFixture fixture;
        AgentModeChrome& chrome = fixture.provider->chrome();
        QSignalSpy location(&chrome, &ModeChrome::caretLocationChanged);
        QSignalSpy restoreLocation(&chrome, &ModeChrome::caretRestoreLocationChanged);
        QSignalSpy token(&chrome, &ModeChrome::caretRestoreTokenChanged);
        chrome.requestCaretRestore(5);
        chrome.requestCaretRestore(5);
        QCOMPARE(chrome.caretLocation(), 5);
        QCOMPARE(chrome.caretRestoreLocation(), 5);
        QCOMPARE(chrome.caretRestoreToken(), 2);
        QCOMPARE(location.size(), 1);
        QCOMPARE(restoreLocation.size(), 1);
        QCOMPARE(token.size(), 2);
        chrome.setCaretLocation(5);
        QCOMPARE(location.size(), 1);
    }

    // The arrows move in the list exactly while the history shows; an
    // equal view state notifies nothing.
    void theArrowsFollowTheHistory() {
        AgentProviderFixture fixture;
        AgentProvider& provider = *fixture.provider;
        const AgentModeChrome& chrome = provider.chrome();
        QSignalSpy viewChanges(&provider, &AgentProvider::viewStateChanged);
        QSignalSpy navigation(&chrome, &ModeChrome::listNavigationChanged);
        QVERIFY(!chrome.listNavigation());
        provider.setViewState(ViewState::History);
        provider.setViewState(ViewState::History);
        QVERIFY(chrome.listNavigation());
        QCOMPARE(viewChanges.size(), 1);
        QCOMPARE(navigation.size(), 1);
        provider.toggleHistory();
        QVERIFY(!chrome.listNavigation());
        QCOMPARE(navigation.size(), 2);
    }
};

ORV_TEST_MAIN(AgentModeChromeTest)
#include "tst_AgentModeChrome.moc"
