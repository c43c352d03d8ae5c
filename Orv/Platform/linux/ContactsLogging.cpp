// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/ContactsLogging.h"

namespace Orv {

Q_LOGGING_CATEGORY(lcContacts, "orv.contacts")

} // namespace Orv
