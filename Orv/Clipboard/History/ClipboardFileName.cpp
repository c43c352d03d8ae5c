// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clipboard/History/ClipboardFileName.h"

#include "Core/Storage/Json.h"

#include <QUuid>

namespace Orv {

// Makes and checks names by one rule, so a name read from the history becomes a path only after
// its whole form is checked.
QString ClipboardFileName::make(QStringView suffix) {
    QString name = Json::uuidText(QUuid::createUuid());
    name.append(suffix);
    return name;
}

bool ClipboardFileName::isValid(QStringView name, QStringView suffix) {
    // The suffix test comes first, which keeps the length from going negative: a 40-character name
    // ending in ".png" leaves 36 for the UUID.
    return name.endsWith(suffix) &&
           Json::parseUuid(name.first(name.size() - suffix.size())).has_value();
}

std::optional<QString> ClipboardFileName::path(const QString& folder,
                                               const std::optional<QString>& name,
                                               QStringView suffix) {
    if (folder.isEmpty() || !name || !isValid(*name, suffix))
        return std::nullopt;
    return folder + u'/' + *name;
}

} // namespace Orv
