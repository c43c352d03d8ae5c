// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/Command.h"

namespace Orv {

/// "orv.files.trash": moves the file or folder its `QUrl` argument names to
/// the desktop's trash (the freedesktop trash of its file system), where the
/// file manager can restore it. A failure leaves the file where it was and
/// is not reported. Does nothing without a local file URL. No row runs it;
/// it is reached by id. Main thread only.
class TrashFileCommand final : public Command {
public:
    TrashFileCommand();

    QCoro::Task<> perform(std::optional<AnyCommandArgument> argument) override;
};

} // namespace Orv
