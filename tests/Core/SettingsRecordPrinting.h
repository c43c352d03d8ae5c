// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Settings/SettingsCodec.h"
#include "Core/Storage/Json.h"

#include <QtGlobal>

namespace Orv {
// Failure messages show the record as its file would hold it.
inline char* toString(const SettingsRecord& record) {
    return qstrdup(Json::encode(SettingsCodec::encode(record), Json::Format::Compact)->constData());
}
} // namespace Orv
