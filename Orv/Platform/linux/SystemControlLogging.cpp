// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/SystemControlLogging.h"

#include <QDBusMessage>

namespace Orv {

Q_LOGGING_CATEGORY(lcSystem, "orv.system")

bool logIfFailed(QStringView command, const QDBusMessage& reply) {
    if (reply.type() != QDBusMessage::ErrorMessage)
        return false;
    // The error's text comes from another program: one line, bounded.
    QString message = reply.errorMessage().simplified();
    if (message.size() > 300)
        message = message.first(300) + u'…';
    qCWarning(lcSystem).noquote() << u"orv: " + command + u" failed: " + reply.errorName() + u": " +
                                         message;
    return true;
}

} // namespace Orv
