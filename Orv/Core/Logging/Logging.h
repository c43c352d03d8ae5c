// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

namespace Orv {

/// The message pattern `main()` installs with `qSetMessagePattern`: a line
/// reaches standard error exactly as it was logged, with no category, level or
/// time added, so every diagnostic keeps its documented text (each carries its
/// own "orv: " prefix). Qt's and QML's own warnings go the same way.
inline constexpr char logMessagePattern[] = "%{message}";

/// Store files: reads, writes, files moved aside ("orv.store").
Q_DECLARE_LOGGING_CATEGORY(lcStore)
/// The search model: searches, attachments ("orv.search").
Q_DECLARE_LOGGING_CATEGORY(lcSearch)
/// The command registry ("orv.commands").
Q_DECLARE_LOGGING_CATEGORY(lcCommands)
/// Dates and times worded for people ("orv.formatting").
Q_DECLARE_LOGGING_CATEGORY(lcFormatting)

} // namespace Orv
