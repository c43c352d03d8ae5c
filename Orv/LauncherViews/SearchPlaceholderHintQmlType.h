// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Search/SearchPlaceholderHint.h"

#include <QtQml/qqml.h>

namespace Orv {

/// Makes `SearchPlaceholderHint` the QML value type `searchPlaceholderHint`, so views can read one
/// and hand it back to C++ unchanged.
struct SearchPlaceholderHintQmlType {
    Q_GADGET
    QML_FOREIGN(Orv::SearchPlaceholderHint)
    QML_VALUE_TYPE(searchPlaceholderHint)
};

} // namespace Orv
