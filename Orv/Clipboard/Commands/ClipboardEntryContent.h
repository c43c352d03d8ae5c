// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Clipboard/History/ClipboardEntry.h"
#include "Platform/PasteServices.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <optional>

namespace Orv {

class ClipboardStore;

/// What writing `entry` back puts on the clipboard: its text as it was
/// copied (untrimmed), its file, or its image file's PNG bytes read on a
/// worker. None when there is nothing to write: no text or path, the image
/// file gone or unreadable (one "orv.clipboard" line says so), or `store`
/// gone meanwhile. Starts and ends on the main thread.
QCoro::Task<std::optional<ClipboardContent>> clipboardEntryContent(QPointer<ClipboardStore> store,
                                                                   ClipboardEntry entry);

} // namespace Orv
