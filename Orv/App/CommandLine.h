// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

namespace Orv {

/// Answers `--help` (`-h`) and `--version` (`-v`) before anything starts,
/// needing no display: prints the usage or the version on standard output
/// and answers the exit status (0). Answers none for a normal start, which
/// then goes on with every argument as given (the UI-test options, Qt's own).
/// Called from main() before the application object exists.
std::optional<int> answerInformationRequest(int argc, char* argv[]);

} // namespace Orv
