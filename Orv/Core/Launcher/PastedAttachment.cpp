// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Launcher/PastedAttachment.h"

namespace Orv {

QString PastedAttachment::kindName() const {
    return kind == Kind::Image ? QStringLiteral("image") : QStringLiteral("text");
}

qsizetype PastedAttachment::lineCount(QStringView text) {
    // A line feed is a character of its own unless a carriage return comes
    // right before it: CR LF is one character.
    qsizetype lineFeeds = 0;
    for (qsizetype index = 0; index < text.size(); ++index) {
        if (text[index] == u'\n' && (index == 0 || text[index - 1] != u'\r'))
            ++lineFeeds;
    }
    return 1 + lineFeeds;
}

} // namespace Orv
