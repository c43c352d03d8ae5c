// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Platform/PermissionStatus.h"

#include <QString>

namespace Orv {

/// The vdir folders that vdirsyncer, khal, khard and todoman share: one
/// sub-folder per collection, one file per item. Any thread.

/// `~/.calendars`: events and reminders, one `.ics` file each.
QString vdirCalendarsFolder();

/// `~/.contacts`: one `.vcf` file per contact.
QString vdirContactsFolder();

/// What a vdir root allows: granted when it is a folder Orv can list, not
/// determined when it is missing, denied when it is there but cannot be listed.
/// Both the permission probe and the stores ask this, so they never disagree.
PermissionStatus vdirFolderStatus(const QString& root);

} // namespace Orv
