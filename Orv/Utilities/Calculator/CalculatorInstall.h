// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Orv {

class Clipboard;
class CommandRegistry;
class ContributionRegistry;

/// Installs the calculator, in this order: appends a `CalculatorProvider` to
/// `contributions`, registers a `CopyPlainTextCommand` ("orv.calculator.copyResult") writing to
/// `clipboard` (which must outlive the registries) in `commands`, and
/// registers CalculatorRow.qml of the Orv.Utilities module as the renderer
/// "calculator". Called once at start-up, after the application search.
/// Main thread only.
void installCalculator(ContributionRegistry& contributions, CommandRegistry& commands,
                       Clipboard& clipboard);

} // namespace Orv
