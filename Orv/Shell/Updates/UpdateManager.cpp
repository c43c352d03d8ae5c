// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shell/Updates/UpdateManager.h"

#include "Core/Async/Async.h"
#include "Platform/Updates/UpdateFramework.h"
#include "Shell/ShellLogging.h"
#include "Shell/Updates/SilentUpdateUserDriver.h"

#include <QLocale>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace Orv {

namespace {

// Far beyond any real schedule; keeps the arithmetic below in range.
constexpr double longestInterval = 100.0 * 365 * 24 * 3600;

// Converts to local time and drops the date, so a check from another day shows only its time of
// day.
QString timeText(const QDateTime& date) {
    return QLocale().toString(date.toLocalTime().time(), QLocale::ShortFormat);
}

QString unitText(qint64 count, const char* unit) {
    QString text = QLocale().toString(count) + QLatin1Char(' ') + QLatin1String(unit);
    if (count != 1)
        text += QLatin1Char('s');
    return text;
}

// Hours and minutes with full unit names, zero units left out ("1 hour",
// "1 hour, 30 minutes", "45 minutes", "0 minutes").
std::optional<QString> intervalText(double seconds) {
    // NaN, infinity and negative values have no text; the caller supplies a replacement.
    if (!std::isfinite(seconds) || seconds < 0)
        return std::nullopt;
    // Rounds to whole minutes before splitting into units: 3599 s becomes 60 minutes and reads "1
    // hour", never "60 minutes".
    const qint64 totalMinutes = std::llround(std::min(seconds, longestInterval) / 60);
    const qint64 hours = totalMinutes / 60;
    const qint64 minutes = totalMinutes % 60;
    QStringList units;
    if (hours > 0)
        units << unitText(hours, "hour");
    // Minutes are kept when there are no hours, so the list is never empty: 20 s rounds to 0
    // minutes and still gives a text.
    if (minutes > 0 || hours == 0)
        units << unitText(minutes, "minute");
    return units.join(QStringLiteral(", "));
}

} // namespace

UpdateManager::UpdateManager(std::unique_ptr<UpdateFramework> framework, Clock& clock,
                             QObject* parent)
    : QObject(parent)
    , m_framework(std::move(framework))
    , m_userDriver(std::make_unique<SilentUpdateUserDriver>(this))
    , m_clock(clock) {
    Q_ASSERT(m_framework);
    // The receivers are set before start(), so reports made while starting already have somewhere
    // to go.
    m_framework->setReceivers(*this, *m_userDriver);
    setCanCheckForUpdates(m_framework->canCheckForUpdates());
    if (const std::optional<QString> error = m_framework->start()) {
        qCWarning(lcUpdates).noquote()
            << (QStringLiteral("orv: failed to start Sparkle updater: ") + *error);
        setState(UpdateState::failed(*error));
    }
    // Runs after a failed start too, because the status text reads the stored copies and not the
    // framework.
    refreshSchedule();
}

UpdateManager::~UpdateManager() {
    cancelCheckTimeout();
}

bool UpdateManager::isBusy() const {
    // These four kinds are busy by themselves. For the others, such as UpToDate or Failed, the
    // framework may still have a session open, so it is asked.
    switch (m_state.kind()) {
    case UpdateState::Kind::Checking:
    case UpdateState::Kind::AwaitingInstall:
    case UpdateState::Kind::Downloading:
    case UpdateState::Kind::Installing:
        return true;
    default:
        return m_framework->sessionInProgress();
    }
}

QString UpdateManager::updateStatusText() const {
    const QString lastCheck = m_lastUpdateCheckDate ? timeText(*m_lastUpdateCheckDate)
                                                    : QStringLiteral("not checked yet");
    const QString interval = intervalText(m_updateCheckInterval).value_or(QStringLiteral("hourly"));
    QString nextCheck = QStringLiteral("scheduled by Sparkle");
    if (m_lastUpdateCheckDate) {
        // A non-finite interval counts as 0 and a huge one is cut to 100 years, which keeps the
        // milliseconds within 64 bits. A last check at 14:00 with 3600 s gives a next check at
        // 15:00.
        const double seconds =
            std::isfinite(m_updateCheckInterval)
                ? std::clamp(m_updateCheckInterval, -longestInterval, longestInterval)
                : 0;
        nextCheck = timeText(m_lastUpdateCheckDate->addMSecs(std::llround(seconds * 1000)));
    }
    return QStringLiteral("Last checked: ") + lastCheck + QStringLiteral("\nChecks: every ") +
           interval + QStringLiteral("\nNext check: ") + nextCheck;
}

QString UpdateManager::versionText() const {
    return m_lastAvailableVersion.value_or(QStringLiteral("update"));
}

void UpdateManager::checkForUpdates() {
    if (!m_canCheckForUpdates && !m_framework->sessionInProgress())
        return;
    // The flag, state and timeout are set before the framework is called: if it answered within
    // the call, setting them afterwards would overwrite its result with Checking.
    m_isUserInitiatedCheck = true;
    setState(UpdateState::checking());
    startCheckTimeout();
    m_framework->checkForUpdates();
}

void UpdateManager::noteUpdateFound(const QString& version, bool userInitiated) {
    // The driver's report ends the wait. The state below follows the driver's own flag, whereas
    // updaterDidFindValidUpdate goes by m_isUserInitiatedCheck.
    cancelCheckTimeout();
    m_lastAvailableVersion = version;
    setState(userInitiated ? UpdateState::awaitingInstall(version)
                           : UpdateState::updateAvailable(version));
}

// With an unknown size the driver calls this for every chunk; the state stays the same, so only
// the first call emits stateChanged.
void UpdateManager::noteDownloadStarted() {
    cancelCheckTimeout();
    setState(UpdateState::downloading(versionText(), std::nullopt));
}

void UpdateManager::noteDownloadProgress(double fraction) {
    setState(UpdateState::downloading(versionText(), fraction));
}

void UpdateManager::noteInstalling() {
    setState(UpdateState::installing(versionText()));
}

void UpdateManager::noteDriverError(const QString& message) {
    qCWarning(lcUpdates).noquote()
        << (QStringLiteral("orv: sparkle user driver error: ") + message);
    cancelCheckTimeout();
    setState(UpdateState::failed(message));
}

void UpdateManager::updaterDidFindValidUpdate(const UpdateItem& item) {
    refreshSchedule();
    m_lastAvailableVersion = item.displayVersion;
    // The timeout keeps running: the user driver's answer is still to come.
    setState(m_isUserInitiatedCheck ? UpdateState::awaitingInstall(item.displayVersion)
                                    : UpdateState::updateAvailable(item.displayVersion));
}

void UpdateManager::updaterDidNotFindUpdate() {
    refreshSchedule();
    cancelCheckTimeout();
    m_isUserInitiatedCheck = false;
    // Forgets the version, so a later fallback gives upToDate and not an update that is no longer
    // offered.
    m_lastAvailableVersion.reset();
    setState(UpdateState::upToDate());
}

void UpdateManager::updaterDidFinishUpdateCycle(const std::optional<QString>& error) {
    refreshSchedule();
    cancelCheckTimeout();
    if (error) {
        qCWarning(lcUpdates).noquote()
            << (QStringLiteral("orv: sparkle update check failed: ") + *error);
        // The error goes to the log only; the pill returns to the last known version, or to
        // upToDate without one.
        setState(fallbackState(&UpdateState::updateAvailable));
        m_isUserInitiatedCheck = false;
        return;
    }
    // Cleared at the end of the cycle, so an update found later in the background is shown as
    // available and not as awaiting installation.
    m_isUserInitiatedCheck = false;
    // A quiet end while still "checking" means nothing was found: with the
    // timeout gone, staying "checking" would keep the panel up for good.
    if (m_state.kind() == UpdateState::Kind::Checking)
        setState(fallbackState(&UpdateState::updateAvailable));
}

void UpdateManager::updaterCanCheckForUpdatesChanged(bool canCheck) {
    setCanCheckForUpdates(canCheck);
}

void UpdateManager::setState(const UpdateState& state) {
    // The delegate and the user driver can both report the same find; the second report then emits
    // nothing.
    if (m_state == state)
        return;
    // Stored before the signal, so slots that read state() see the new value.
    m_state = state;
    Q_EMIT stateChanged();
}

void UpdateManager::setCanCheckForUpdates(bool canCheck) {
    if (m_canCheckForUpdates == canCheck)
        return;
    m_canCheckForUpdates = canCheck;
    Q_EMIT canCheckForUpdatesChanged();
}

// Copies the framework's schedule into the members that the accessors and status text read. They
// go stale unless this runs after events that can move the schedule.
void UpdateManager::refreshSchedule() {
    const std::optional<QDateTime> lastCheck = m_framework->lastUpdateCheckDate();
    const double interval = m_framework->updateCheckInterval();
    if (lastCheck == m_lastUpdateCheckDate && interval == m_updateCheckInterval)
        return;
    // Both values are stored before the one signal, so no listener sees a new date with an old
    // interval.
    m_lastUpdateCheckDate = lastCheck;
    m_updateCheckInterval = interval;
    Q_EMIT scheduleChanged();
}

void UpdateManager::startCheckTimeout() {
    // Stops an earlier timeout, so a repeated check gets its full 45 s.
    m_checkTimeoutTask.cancel();
    // The task may resume after the manager is gone, so it holds a weak pointer, and takes the
    // clock separately instead of reaching it through the manager.
    QPointer<UpdateManager> self(this);
    Clock* clock = &m_clock;
    m_checkTimeoutTask = startTask([self, clock](CancellationToken token) -> QCoro::Task<> {
        const bool elapsed = co_await sleep(*clock, checkTimeout, token);
        if (elapsed && self)
            self->checkTimedOut();
    });
}

void UpdateManager::cancelCheckTimeout() {
    m_checkTimeoutTask.cancel();
    m_checkTimeoutTask = {};
}

void UpdateManager::checkTimedOut() {
    // updaterDidFindValidUpdate leaves the timeout running, so it can fire when the state is
    // already past Checking; that newer state must stay.
    if (m_state.kind() != UpdateState::Kind::Checking)
        return;
    qCWarning(lcUpdates).noquote()
        << (QStringLiteral("orv: Sparkle check timed out; restoring update pill state"));
    setState(fallbackState(&UpdateState::awaitingInstall));
    m_isUserInitiatedCheck = false;
    refreshSchedule();
}

// The caller chooses the state for a known version: a timeout passes awaitingInstall, a failed or
// quiet end of a cycle updateAvailable.
UpdateState UpdateManager::fallbackState(UpdateState (*withVersion)(const QString&)) const {
    return m_lastAvailableVersion ? withVersion(*m_lastAvailableVersion) : UpdateState::upToDate();
}

} // namespace Orv
