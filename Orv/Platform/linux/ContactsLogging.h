// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLoggingCategory>

namespace Orv {

/// Reading the contact folders ("orv.contacts"). File names only: what a card
/// says never reaches a log.
Q_DECLARE_LOGGING_CATEGORY(lcContacts)

} // namespace Orv
