// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/Command.h"

namespace Orv {

class Clipboard;

/// "orv.calculator.copyResult": puts its QString argument (a calculation's
/// display text) on the clipboard as plain text, after clearing it. Does
/// nothing without a QString argument. Shows nothing itself: the result's
/// toast says "Result copied". Main thread only.
class CopyCalculatorResultCommand final : public Command {
public:
    /// The command writing to `clipboard`, which must outlive it.
    explicit CopyCalculatorResultCommand(Clipboard& clipboard);

    /// Clears the clipboard, then writes the text argument to it.
    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;

private:
    Clipboard& m_clipboard;
};

} // namespace Orv
