// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Runners/ValidUtf8.h"

#include <QString>
#include <QUtf8StringView>

namespace Orv {

// Returns well-formed input as it is, and repairs other input by a round trip through UTF-16.
QByteArray validUtf8(const QByteArray& line) {
    if (QUtf8StringView(line).isValidUtf8())
        return line;
    return QString::fromUtf8(line).toUtf8();
}

} // namespace Orv
