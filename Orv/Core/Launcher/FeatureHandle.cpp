// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Launcher/FeatureHandle.h"

namespace Orv {

// Default hooks for features that override only what they need; `runHotkey` claims no key until a
// feature does.
FeatureHandle::~FeatureHandle() = default;

bool FeatureHandle::runHotkey(QStringView /*owner*/, quint32 /*eventTime*/) {
    return false;
}

void FeatureHandle::start() {}

void FeatureHandle::applicationBecameActive() {}

void FeatureHandle::terminate() {}

} // namespace Orv
