// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Calculator/CalculatorInstall.h"

#include "Core/Commands/CommandRegistry.h"
#include "Core/Search/ContributionRegistry.h"
#include "Utilities/Calculator/CalculatorProvider.h"
#include "Utilities/CopyPlainTextCommand.h"

namespace Orv {

using namespace Qt::StringLiterals;

// Connects the calculator's parts, which find each other by string: the command id and the
// renderer key registered here must equal those `CalculatorResult` returns.
void installCalculator(ContributionRegistry& contributions, CommandRegistry& commands,
                       Clipboard& clipboard) {
    // `FromMemory` fits because the search computes its answer on the spot and waits for nothing.
    contributions.registerProvider(
        std::make_shared<CalculatorProvider>(),
        ProviderPlacement{/*tier=*/1, std::nullopt, ProviderAnswers::FromMemory});
    commands.registerCommand(std::make_shared<CopyPlainTextCommand>(
        "orv.calculator.copyResult", CopyPlainTextCommand::Listing::Listed, clipboard));
    // Must match `CalculatorResult::rendererKey`.
    contributions.registerRenderer(u"calculator"_s,
                                   QUrl(u"qrc:/qt/qml/Orv/Utilities/CalculatorRow.qml"_s));
}

} // namespace Orv
