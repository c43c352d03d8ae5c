// SPDX-License-Identifier: GPL-3.0-or-later
#include "Windows/Layout/WindowLayoutInstall.h"

#include "Core/Commands/Command.h"
#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"
#include "Platform/AppWindows.h"
#include "Platform/Screens.h"
#include "Windows/Layout/WindowCommandTable.h"
#include "Windows/Layout/WindowsProvider.h"

#include <functional>
#include <memory>

namespace Orv {

using namespace Qt::StringLiterals;

// Puts the window layout commands in place and carries them out. Installing registers the search
// provider, then one command for each row of the table. A run goes from `perform` or
// `performReportingFailure` to `applyFrameToFocusedWindow`, which finds the application, its
// window and the screen, and asks the command's `FrameBuilder` for the new frame. The two
// subclasses differ only in that builder. Failure travels back as a line of text, and no text
// means success.
QString noWindowToMove() {
    return QStringLiteral("No window to move");
}

QString couldNotMove(const QString& applicationName) {
    return QStringLiteral("Couldn't move ") + applicationName;
}

namespace {

using FrameBuilder = std::function<QRectF(const ScreenDescription&)>;

// Moves and sizes the focused window of the frontmost application to the
// frame `build` makes for its screen. Answers none when both were carried
// out, else the line that tells the user what was not.
QCoro::Task<std::optional<QString>> applyFrameToFocusedWindow(WindowServices services,
                                                              FrameBuilder build) {
    // Application, window and screen are looked up in this order because each needs the one
    // before. `services` is a parameter held by value, so the coroutine has its own set of
    // references.
    const std::optional<RunningApp> app = services.appWindows.frontmostApp();
    if (!app)
        co_return noWindowToMove();
    const std::optional<AppWindow> window = services.appWindows.focusedWindow(app->identity());
    if (!window)
        co_return noWindowToMove();
    const std::optional<ScreenDescription> screen =
        screenContainingWindow(window->frame, services.screens.screens());
    if (!screen)
        co_return noWindowToMove();
    // The frame is computed before the wait begins, from the screen as it was just read.
    const FrameOutcome outcome =
        co_await services.appWindows.setFrame(window->id, app->identity(), build(*screen), true);
    if (outcome.succeeded())
        co_return std::nullopt;
    co_return couldNotMove(app->name);
}

// A command of the table: builds the frame of its layout, or of its display
// move, and says so when it cannot act.
class WindowCommandBase : public Command {
public:
    // Copies the row's texts and the service references, so the command keeps nothing of `entry`
    // itself.
    WindowCommandBase(const WindowCommandEntry& entry, WindowServices services)
        : Command(entry.id)
        , m_services(services)
        , m_title(entry.title)
        , m_subtitle(entry.commandSubtitle) {}

    QString title() const override { return m_title; }
    std::optional<QString> subtitle() const override { return m_subtitle; }

    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override {
        // The failure line is dropped here; a caller that wants to show it uses
        // `performReportingFailure`.
        QCoro::Task<std::optional<QString>> running = performReportingFailure(std::move(argument));
        co_await running;
    }

    QCoro::Task<std::optional<QString>>
    performReportingFailure(std::optional<AnyCommandArgument>) override {
        // The argument is ignored, since the row alone decides the frame. The builder is made anew
        // for each run.
        QCoro::Task<std::optional<QString>> moving =
            applyFrameToFocusedWindow(m_services, frameBuilder());
        co_return co_await moving;
    }

protected:
    // Gives the function that turns the window's present screen into the wanted frame. It is
    // called inside `applyFrameToFocusedWindow`, so it should carry what it needs in its captures.
    virtual FrameBuilder frameBuilder() const = 0;
    const WindowServices m_services;

private:
    QString m_title;
    QString m_subtitle;
};

// One of the thirteen layouts on the window's own screen.
class WindowFrameCommand final : public WindowCommandBase {
public:
    // `entry.layout` must be set, as it is dereferenced without a test; `installWindowLayout`
    // picks this class only for such rows.
    WindowFrameCommand(const WindowCommandEntry& entry, WindowServices services)
        : WindowCommandBase(entry, services)
        , m_layout(*entry.layout) {}

private:
    FrameBuilder frameBuilder() const override {
        return [layout = m_layout](const ScreenDescription& screen) {
            return layoutFrame(layout, screen.visibleFrame);
        };
    }
    WindowLayout m_layout;
};

// The next or previous screen of the list.
class MoveToAdjacentDisplayCommand final : public WindowCommandBase {
public:
    MoveToAdjacentDisplayCommand(const WindowCommandEntry& entry, WindowServices services)
        : WindowCommandBase(entry, services)
        , m_offset(entry.displayOffset) {}

private:
    FrameBuilder frameBuilder() const override {
        // Captures the screens service by pointer, not its list, so the list is read when the
        // frame is built. Should the window's screen no longer be in it, `adjacentDisplayFrame`
        // answers that screen's own visible frame.
        return [screens = &m_services.screens, offset = m_offset](const ScreenDescription& screen) {
            return adjacentDisplayFrame(screen, screens->screens(), offset);
        };
    }
    // Places to go along the screen list; a negative number goes backwards.
    int m_offset;
};

} // namespace

void installWindowLayout(ContributionRegistry& contributions, CommandRegistry& commands,
                         WindowServices services) {
    contributions.registerProvider(
        std::make_shared<WindowsProvider>(),
        ProviderPlacement{/*tier=*/3,
                          ProviderSwitch{u"Window Management"_s, u"Tile, halve, move windows"_s,
                                         u"rectangle.split.2x1"_s, /*position=*/70},
                          ProviderAnswers::FromMemory});
    for (const WindowCommandEntry& entry : windowCommandTable()) {
        // A row with a layout stays on its screen; a row without one is taken as a display move,
        // and its `displayOffset` is used.
        if (entry.layout)
            commands.registerCommand(std::make_shared<WindowFrameCommand>(entry, services));
        else
            commands.registerCommand(
                std::make_shared<MoveToAdjacentDisplayCommand>(entry, services));
    }
}

} // namespace Orv
