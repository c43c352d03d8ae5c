// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Orv {

/// The answer to the update framework's "install this?" questions.
enum class UpdateChoice {
    Install,
    Dismiss,
};

} // namespace Orv
