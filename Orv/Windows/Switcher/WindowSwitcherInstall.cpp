// SPDX-License-Identifier: GPL-3.0-or-later
#include "Windows/Switcher/WindowSwitcherInstall.h"

#include "Core/Commands/Command.h"
#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"
#include "Platform/AppWindows.h"
#include "Platform/RunningApps.h"
#include "Platform/UserEventTime.h"
#include "Windows/Switcher/WindowSwitcherProvider.h"

#include <memory>

namespace Orv {

using namespace Qt::StringLiterals;

namespace {

// Brings a window chosen in the switcher to the front, and registers the provider and command that
// make this possible. The command takes the `OpenWindow` from its argument, lets `activateWindow`
// find the owner and send the requests, then waits for the window that was asked to become active.
// `activateWindow` reads the applications and windows anew and uses `windowToRaise` to match by
// title. An empty answer from it becomes the failure line.
class ActivateWindowCommand final : public Command {
public:
    explicit ActivateWindowCommand(WindowSwitcherServices services)
        : Command(activateWindowCommandID())
        , m_services(services) {}

    QString title() const override { return QStringLiteral("Switch to Window"); }
    std::optional<QString> subtitle() const override {
        return QStringLiteral("Raise the selected on-screen window");
    }
    // It acts only on an `OpenWindow` argument, which a plain entry in the command list would not
    // supply.
    bool showsInCommandList() const override { return false; }

    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override {
        QCoro::Task<std::optional<QString>> running = performReportingFailure(std::move(argument));
        co_await running;
    }

    QCoro::Task<std::optional<QString>>
    performReportingFailure(std::optional<AnyCommandArgument> argument) override {
        const OpenWindow* window = commandArgument<OpenWindow>(argument);
        // Without a window there is nothing to do, and the run ends with no failure line.
        if (!window)
            co_return std::nullopt;
        const WindowSwitcherServices services = m_services;
        const std::optional<quint32> asked = activateWindow(*window, services);
        // The owner quit, or neither it nor its window could be asked.
        if (!asked)
            co_return couldNotSwitchTo(window->ownerName);
        // Compares with the window that was asked, which can differ from the row's own id when
        // another title matched or only the application was activated.
        co_await untilActivated(services.appWindows, services.clock,
                                [&windows = services.appWindows, window = *asked] {
                                    return windows.activeWindow() == window;
                                });
        // The outcome of the wait is not looked at: a window that is slow to become active is not
        // reported as a failure.
        co_return std::nullopt;
    }

private:
    WindowSwitcherServices m_services;
};

} // namespace

QString couldNotSwitchTo(const QString& ownerName) {
    return QStringLiteral("Couldn't switch to ") + ownerName;
}

CommandID activateWindowCommandID() {
    return CommandID("orv.windowSwitcher.activate");
}

void installWindowSwitcher(ContributionRegistry& contributions, CommandRegistry& commands,
                           WindowSwitcherServices services) {
    contributions.registerProvider(
        std::make_shared<WindowSwitcherProvider>(services),
        ProviderPlacement{/*tier=*/3,
                          ProviderSwitch{u"Window Switcher"_s, u"Jump to any open window"_s,
                                         u"macwindow.on.rectangle"_s,
                                         /*position=*/60},
                          // The kept window list, read again at most every 0.2 s.
                          ProviderAnswers::FromMemory});
    commands.registerCommand(std::make_shared<ActivateWindowCommand>(services));
}

std::optional<quint32> windowToRaise(const QList<AppWindow>& windows, const QString& title) {
    // Exact titles are tried over the whole list first. For "Notes", a list of "Notes - Draft" and
    // "Notes" gives the second, although the first also contains the text.
    for (const AppWindow& window : windows) {
        if (window.title == title)
            return window.id;
    }
    for (const AppWindow& window : windows) {
        // Every string contains the empty one, so without the first test an untitled window would
        // match any title.
        if (!window.title.isEmpty() &&
            (window.title.contains(title) || title.contains(window.title)))
            return window.id;
    }
    return std::nullopt;
}

std::optional<quint32> activateWindow(const OpenWindow& window,
                                      const WindowSwitcherServices& services) {
    std::optional<RunningApp> owner;
    for (const RunningApp& app : services.runningApps.runningApps()) {
        if (app.pid == window.ownerPID) {
            owner = app;
            break;
        }
    }
    if (!owner)
        return std::nullopt;
    // Read once, so that activating and raising carry the same time.
    const quint32 timestamp = services.eventTime.lastUserEventTime();
    // Activation goes first because it can bring a different window of the owner to the top; the
    // raise then picks the wanted one. A refusal here does not stop the raise from being tried.
    const bool activated = services.runningApps.activate(owner->identity(), timestamp);
    QList<AppWindow> ownersWindows;
    // The list is read again because the row may come from an older one. Its order is kept, as
    // `windowToRaise` takes the first match.
    for (const AppWindow& listed : services.appWindows.windows()) {
        if (listed.pid == owner->pid)
            ownersWindows.append(listed);
    }
    if (const std::optional<quint32> raised = windowToRaise(ownersWindows, window.title);
        raised && services.appWindows.raise(*raised, owner->identity(), timestamp))
        return raised;
    // Activating raises the application's windows and activates its top one.
    if (activated && !owner->windows.isEmpty())
        return owner->windows.constLast();
    // The raise found no match or was refused, and the activation was refused or the application
    // has no window to name.
    return std::nullopt;
}

} // namespace Orv
