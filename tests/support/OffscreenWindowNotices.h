// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

namespace Orv::Testing {

/// Drops, while it exists, the offscreen platform's notices that it cannot
/// shape or raise a window, which Orv's windows ask for on every show; every
/// other message goes on to the handler installed before. Main thread.
class OffscreenWindowNotices {
public:
    OffscreenWindowNotices() { s_previous = qInstallMessageHandler(&handle); }
    ~OffscreenWindowNotices() { qInstallMessageHandler(s_previous); }
    OffscreenWindowNotices(const OffscreenWindowNotices&) = delete;
    OffscreenWindowNotices& operator=(const OffscreenWindowNotices&) = delete;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (message.startsWith(u"This plugin does not support"))
            return;
        if (s_previous)
            s_previous(type, context, message);
    }
    static inline QtMessageHandler s_previous = nullptr;
};

} // namespace Orv::Testing
