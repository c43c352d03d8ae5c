// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings/Onboarding/OnboardingClaudeStep.h"

#include "Agents/Setup/ClaudeLoginService.h"
#include "Core/Async/Async.h"
#include "Platform/ApplicationLauncher.h"
#include "Platform/Clipboard.h"
#include "Platform/UserEventTime.h"
#include "Settings/SettingsLogging.h"

#include <QUrl>

namespace Orv {

using namespace Qt::StringLiterals;
using State = ClaudeLoginService::State;

// Presents the Claude login service to an onboarding view. The service holds the state; the
// getters here translate it on each read into a key, symbol, tint and text. Both service signals
// are merged into changed, so the view rereads after either. The user's actions are opening the
// install page, copying a command and asking for a recheck.
OnboardingClaudeStep::OnboardingClaudeStep(ClaudeLoginService& login, Clipboard& clipboard,
                                           ApplicationLauncher& launcher,
                                           const UserEventTime& eventTime, QObject* parent)
    : QObject(parent)
    , m_login(login)
    , m_clipboard(clipboard)
    , m_launcher(launcher)
    , m_eventTime(eventTime) {
    connect(&m_login, &ClaudeLoginService::stateChanged, this, &OnboardingClaudeStep::changed);
    connect(&m_login, &ClaudeLoginService::resolvedBinaryPathChanged, this,
            &OnboardingClaudeStep::changed);
}

namespace {

// How the status row reads in one login state.
struct StatusLook {
    QString state;
    QString symbol;
    QString tint;
    QString text;
};

// One table serves all four getters, so a state's key, symbol, tint and text are edited in one
// place.
StatusLook lookOf(State state) {
    switch (state) {
    case State::NotInstalled:
        return {u"notInstalled"_s, u"exclamationmark.triangle.fill"_s, u"red"_s,
                u"Claude Code not found"_s};
    case State::LoggedOut:
        return {u"loggedOut"_s, u"person.crop.circle.badge.questionmark"_s, u"orange"_s,
                u"Installed, not yet logged in"_s};
    // Leaves the switch for the return after it, so the function also ends in a return when no
    // case matches.
    case State::LoggedIn:
        break;
    }
    return {u"loggedIn"_s, u"checkmark.seal.fill"_s, u"green"_s, u"Claude detected — you're set"_s};
}

} // namespace

QString OnboardingClaudeStep::state() const {
    return lookOf(m_login.state()).state;
}

QString OnboardingClaudeStep::statusSymbol() const {
    return lookOf(m_login.state()).symbol;
}

QString OnboardingClaudeStep::statusTint() const {
    return lookOf(m_login.state()).tint;
}

QString OnboardingClaudeStep::statusText() const {
    return lookOf(m_login.state()).text;
}

QString OnboardingClaudeStep::resolvedBinaryPath() const {
    return m_login.resolvedBinaryPathText();
}

void OnboardingClaudeStep::recheck() {
    // Emits nothing itself; the view updates when the service signals a change.
    m_login.refresh();
}

// The outcome may arrive later, so the task captures the launcher and the event time rather than
// this step. The time is read before the task starts, so later input cannot replace it.
void OnboardingClaudeStep::openInstallDocs() {
    const QUrl url{QString(installDocsURL)};
    // Only a web address is ever opened from here.
    if (url.scheme() != u"https" && url.scheme() != u"http")
        return;
    (void)startTask([&launcher = m_launcher, url,
                     time = m_eventTime.lastUserEventTime()](CancellationToken) -> QCoro::Task<> {
        // A failed opening is only logged; the view is not told.
        if (!co_await launcher.openUrl(url, time))
            qCWarning(lcSettings).noquote() << u"orv: could not open "_s + url.toString();
    });
}

void OnboardingClaudeStep::copy(const QString& command) {
    // The command is only put on the clipboard; nothing here runs it.
    m_clipboard.setText(command);
}

} // namespace Orv
