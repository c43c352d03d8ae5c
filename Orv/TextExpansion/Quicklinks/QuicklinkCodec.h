// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TextExpansion/Quicklinks/Quicklink.h"
#include "TextExpansion/RecordListCodec.h"

#include <array>

namespace Orv {

/// The texts of a quicklink in "quicklinks.json", beside its "id".
inline constexpr std::array<RecordTextField<Quicklink>, 4> quicklinkTextFields{{
    {u"icon", &Quicklink::icon},
    {u"keyword", &Quicklink::keyword},
    {u"name", &Quicklink::name},
    {u"urlTemplate", &Quicklink::urlTemplate},
}};

/// The JSON form of "quicklinks.json": an array of objects with "icon", "id",
/// "keyword", "name" and "urlTemplate", all required.
using QuicklinkCodec = RecordListCodec<Quicklink, quicklinkTextFields>;

} // namespace Orv
