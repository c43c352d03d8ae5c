// SPDX-License-Identifier: GPL-3.0-or-later
#include "Windows/FocusMode/FocusModeInstall.h"

#include "Core/Commands/Command.h"
#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"
#include "Windows/Focus/FocusController.h"
#include "Windows/FocusMode/FocusGlassControls.h"
#include "Windows/FocusMode/FocusProvider.h"
#include "Windows/FocusMode/FocusResults.h"
#include "Windows/FocusMode/FocusSettingInvocation.h"

#include <QUrl>

namespace Orv {

using namespace Qt::StringLiterals;

namespace {

// "orv.focus.currentApp".
class FocusCurrentAppCommand final : public Command {
public:
    explicit FocusCurrentAppCommand(FocusController& controller)
        : Command(CommandID(u"orv.focus.currentApp"_s))
        , m_controller(controller) {}

    QString title() const override { return u"Focus Current App"_s; }
    std::optional<QString> subtitle() const override {
        return u"Blur everything except the frontmost app"_s;
    }
    // Runs the same work as `performReportingFailure` but drops its answer, so with no application
    // to focus a run through here ends without a message.
    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override {
        QCoro::Task<std::optional<QString>> running = performReportingFailure(std::move(argument));
        co_await running;
    }
    // An empty optional means success; a string is the failure text to show. The argument is
    // ignored, as the target is whatever application is frontmost at the time of the call.
    QCoro::Task<std::optional<QString>>
    performReportingFailure(std::optional<AnyCommandArgument>) override {
        if (m_controller.focusFrontmostApp())
            co_return std::nullopt;
        co_return noAppToFocus();
    }

private:
    FocusController& m_controller;
};

// "orv.focus.disable".
class DisableFocusCommand final : public Command {
public:
    explicit DisableFocusCommand(FocusController& controller)
        : Command(CommandID(u"orv.focus.disable"_s))
        , m_controller(controller) {}

    QString title() const override { return u"Turn Focus Off"_s; }
    // The body awaits nothing; `co_return` is what makes it a coroutine and so gives the caller a
    // task. The controller is called whether or not focus mode is on.
    QCoro::Task<> perform(std::optional<AnyCommandArgument>) override {
        m_controller.disableFocus();
        co_return;
    }

private:
    FocusController& m_controller;
};

// One of the five commands that store a setting: the controller's setter
// with the value of an `Invocation` argument, nothing for any other.
// Unlisted: only rows and callers that hand a value run them.
template <typename Invocation>
class FocusSetterCommand final : public Command {
public:
    using Setter = void (FocusController::*)(decltype(Invocation::value));

    // `Setter` takes its parameter type from `Invocation::value`: double for `NumberCommand`, bool
    // for `SwitchCommand`. Pairing a command with a setter of the other type therefore fails to
    // compile instead of converting the value silently. The id is read as Latin-1, so keep it to
    // plain ASCII text.
    FocusSetterCommand(const char* id, QString title, FocusController& controller, Setter setter)
        : Command(CommandID(QString::fromLatin1(id)))
        , m_title(std::move(title))
        , m_controller(controller)
        , m_setter(setter) {}

    QString title() const override { return m_title; }
    // Run from the command list there would be no value to store, and `perform` would do nothing.
    bool showsInCommandList() const override { return false; }
    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override {
        // The pointer is null when the argument is missing or holds another type, and the setting
        // is then left alone. For example, a `FocusNumericSettingInvocation` of 0.3 given to
        // "orv.focus.setDimOpacity" calls `setDimOpacity(0.3)`, while a
        // `FocusBoolSettingInvocation` given to it is ignored.
        if (const Invocation* invocation = commandArgument<Invocation>(argument))
            (m_controller.*m_setter)(invocation->value);
        co_return;
    }

private:
    QString m_title;
    FocusController& m_controller;
    Setter m_setter;
};

using NumberCommand = FocusSetterCommand<FocusNumericSettingInvocation>;
using SwitchCommand = FocusSetterCommand<FocusBoolSettingInvocation>;

} // namespace

QString noAppToFocus() {
    return u"No app to focus"_s;
}

// The provider, its glass controls and the seven commands are all made over the one `controller`,
// so a change made through a row, a slider or a command ends up in the same place.
std::shared_ptr<FocusProvider> installFocusMode(ContributionRegistry& contributions,
                                                CommandRegistry& commands,
                                                FocusController& controller) {
    // The provider takes ownership of the glass controls. The rows it builds hold only a guarded
    // pointer to them, so the provider has to stay alive for the sliders to have something to
    // write through.
    auto provider = std::make_shared<FocusProvider>(
        controller, std::make_unique<FocusGlassControls>(controller));
    contributions.registerProvider(
        provider, ProviderPlacement{/*tier=*/3, std::nullopt, ProviderAnswers::FromMemory});
    contributions.registerPlaceholderHint({{u"focus"_s, u"focus + Tab"_s}, 70, provider->id()});
    // The key is the constant that `FocusGlassControlsResult::rendererKey` returns. Use it in both
    // places, or the row asks for a renderer that was not registered.
    contributions.registerRenderer(QString(FocusGlassControlsResult::rowRendererKey),
                                   QUrl(QString(FocusGlassControlsResult::rowComponent)));

    commands.registerCommand(std::make_shared<FocusCurrentAppCommand>(controller));
    commands.registerCommand(std::make_shared<DisableFocusCommand>(controller));
    // The rows in FocusResults.cpp repeat these ids as literals: the dim row uses
    // "orv.focus.setDimOpacity", Return on the glass row uses "orv.focus.setBlurOpacity", and the
    // centre-window row uses "orv.focus.setCenterFocusedWindow". Change an id in both files
    // together, or Return names a command that is not registered.
    commands.registerCommand(std::make_shared<NumberCommand>("orv.focus.setDimOpacity",
                                                             u"Set Focus Dim"_s, controller,
                                                             &FocusController::setDimOpacity));
    commands.registerCommand(std::make_shared<NumberCommand>("orv.focus.setBlurOpacity",
                                                             u"Set Focus Blur"_s, controller,
                                                             &FocusController::setBlurOpacity));
    commands.registerCommand(
        std::make_shared<NumberCommand>("orv.focus.setWashOpacity", u"Set Focus Translucency"_s,
                                        controller, &FocusController::setWashOpacity));
    commands.registerCommand(std::make_shared<NumberCommand>("orv.focus.setGrainOpacity",
                                                             u"Set Focus Grain"_s, controller,
                                                             &FocusController::setGrainOpacity));
    // Despite its title, this command stores the bool it is given and does not flip the current
    // one. The flip is worked out earlier, in `focusCenterWindowRow`, which puts the opposite of
    // the stored switch into the argument.
    commands.registerCommand(std::make_shared<SwitchCommand>(
        "orv.focus.setCenterFocusedWindow", u"Toggle Focus Center Window"_s, controller,
        &FocusController::setCenterFocusedWindow));
    return provider;
}

} // namespace Orv
