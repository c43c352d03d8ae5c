// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Launcher/FeatureHandle.h"

#include <memory>

namespace Orv {

class Command;
class CommandRegistry;
class ContributionRegistry;
class SystemControl;
class SystemProvider;

/// The system commands as installed: a `SystemProvider` and the ten
/// `SystemCommand`s, whose lock row and command name the desktop's own lock
/// keys once they are read. Reading them runs a settings tool, which the
/// launch leaves for the first time Orv becomes active (the panel shown):
/// nothing shows the lock row before the user types. Main thread only.
class SystemCommandsFeature final : public FeatureHandle {
public:
    /// Registers a `SystemProvider` with `contributions`, then the ten
    /// `SystemCommand`s with `commands`, in this order: sleep, restart,
    /// shutdown, lockScreen, logOut, emptyTrash, toggleDarkMode,
    /// toggleHiddenFiles, ejectAll, quitAllApps (ids "orv.system.<name>").
    /// The commands act through `control`, which must live as long as the
    /// registries and the feature. While the application starts.
    [[nodiscard]] static std::unique_ptr<SystemCommandsFeature>
    install(ContributionRegistry& contributions, CommandRegistry& commands, SystemControl& control);

    /// The first time: reads the desktop's lock keys in the background; the
    /// lock row and command say "Lock immediately" until they are read, and
    /// for good where the desktop has none.
    void applicationBecameActive() override;

private:
    SystemCommandsFeature(SystemControl& control, std::weak_ptr<SystemProvider> provider,
                          std::weak_ptr<Command> lockCommand);

    SystemControl& m_control;
    std::weak_ptr<SystemProvider> m_provider;
    std::weak_ptr<Command> m_lockCommand;
    bool m_lockKeysAsked = false;
};

} // namespace Orv
