// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utilities/Files/FileCommandArgument.h"

#include <QUrl>

namespace Orv {

// Tests the pointer before using the URL, and treats a local URL with an empty path as no file.
std::optional<QString> fileCommandPath(const std::optional<AnyCommandArgument>& argument) {
    const QUrl* url = commandArgument<QUrl>(argument);
    if (!url || !url->isLocalFile() || url->toLocalFile().isEmpty())
        return std::nullopt;
    return url->toLocalFile();
}

} // namespace Orv
