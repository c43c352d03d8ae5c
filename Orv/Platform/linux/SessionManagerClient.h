// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoro/QCoroTask>
#include <QDBusConnection>

namespace Orv {

/// Asks the desktop's session manager, on the session bus, to end the
/// session: the same requests its own menu makes, so applications are asked
/// to save and the user may confirm or cancel. GNOME's session manager is
/// asked first, then Xfce's, then KDE Plasma's logout prompt; the first that
/// accepts ends the search. Main thread only.
class SessionManagerClient {
public:
    /// How the session should end.
    enum class Request {
        LogOut,
        Restart,
        ShutDown,
    };

    /// Talks to the session managers on `sessionBus`.
    explicit SessionManagerClient(QDBusConnection sessionBus);

    /// Sends `kind` to the first session manager that accepts it; when
    /// none does, logs "orv: no session manager answered the request to …".
    QCoro::Task<> request(Request kind) const;

private:
    QDBusConnection m_bus;
};

} // namespace Orv
