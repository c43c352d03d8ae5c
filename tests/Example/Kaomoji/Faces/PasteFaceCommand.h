// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/Command.h"
#include "Platform/PasteServices.h"

namespace Orv {

// recipe: begin command
/// "example.kaomoji.paste": pastes the face (a QString) it is handed into the
/// application under the panel: hides the panel, waits for the keyboard to
/// go back, puts the face on the clipboard and presses the paste keys. No
/// argument: does nothing. Not listed among the commands. Main thread only.
class PasteFaceCommand final : public Command {
public:
    static constexpr char commandID[] = "example.kaomoji.paste";

    /// Pastes through `paste`, whose references must outlive it.
    explicit PasteFaceCommand(PasteServices paste);

    /// False.
    bool showsInCommandList() const override;
    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;

private:
    PasteServices m_paste;
};
// recipe: end command

} // namespace Orv
