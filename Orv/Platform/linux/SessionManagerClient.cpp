// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/SessionManagerClient.h"

#include "Platform/linux/SystemControlLogging.h"

#include <QCoro/QCoroDBusPendingCall>
#include <QDBusMessage>
#include <QList>
#include <QVariant>

namespace Orv {

using namespace Qt::StringLiterals;

namespace {

using Request = SessionManagerClient::Request;

// One session manager's method call for one request.
struct EndSessionCall {
    QString service;
    QString path;
    QString interface;
    QString method;
    QVariantList arguments;
    // GNOME's and Xfce's managers are the session itself: when they are not
    // running, nothing should be started in their place. KDE's prompt is
    // started by the bus on demand.
    bool autoStart;
};

QList<EndSessionCall> endSessionCalls(Request request) {
    const QString gnome = u"org.gnome.SessionManager"_s;
    const QString gnomePath = u"/org/gnome/SessionManager"_s;
    const QString xfce = u"org.xfce.SessionManager"_s;
    const QString xfcePath = u"/org/xfce/SessionManager"_s;
    const QString xfceInterface = u"org.xfce.Session.Manager"_s;
    const QString kde = u"org.kde.LogoutPrompt"_s;
    const QString kdePath = u"/LogoutPrompt"_s;
    // Xfce's allow_save: the session is saved as it normally is on leaving.
    switch (request) {
    case Request::LogOut:
        return {
            // Mode 0: the normal log out, with the confirmation dialog.
            {gnome, gnomePath, gnome, u"Logout"_s, {QVariant(0u)}, false},
            // show_dialog, allow_save
            {xfce, xfcePath, xfceInterface, u"Logout"_s, {true, true}, false},
            {kde, kdePath, kde, u"promptLogout"_s, {}, true},
        };
    case Request::Restart:
        return {
            {gnome, gnomePath, gnome, u"Reboot"_s, {}, false},
            {xfce, xfcePath, xfceInterface, u"Restart"_s, {true}, false},
            {kde, kdePath, kde, u"promptReboot"_s, {}, true},
        };
    case Request::ShutDown:
        return {
            {gnome, gnomePath, gnome, u"Shutdown"_s, {}, false},
            {xfce, xfcePath, xfceInterface, u"Shutdown"_s, {true}, false},
            {kde, kdePath, kde, u"promptShutDown"_s, {}, true},
        };
    }
    return {};
}

QString requestWords(Request request) {
    switch (request) {
    case Request::LogOut:
        return u"log out"_s;
    case Request::Restart:
        return u"restart"_s;
    case Request::ShutDown:
        return u"shut down"_s;
    }
    return {};
}

} // namespace

SessionManagerClient::SessionManagerClient(QDBusConnection sessionBus)
    : m_bus(std::move(sessionBus)) {}

QCoro::Task<> SessionManagerClient::request(Request kind) const {
    // Copied: the client may be gone when the calls are answered.
    QDBusConnection bus = m_bus;
    for (const EndSessionCall& call : endSessionCalls(kind)) {
        QDBusMessage message =
            QDBusMessage::createMethodCall(call.service, call.path, call.interface, call.method);
        message.setArguments(call.arguments);
        message.setAutoStartService(call.autoStart);
        message.setInteractiveAuthorizationAllowed(true);
        // Apart from its co_await: g++ 12 may destroy the temporaries of a
        // co_await operand twice.
        const QDBusPendingCall pending = bus.asyncCall(message);
        const QDBusMessage reply = co_await pending;
        if (reply.type() == QDBusMessage::ReplyMessage)
            co_return;
    }
    qCWarning(lcSystem).noquote() << u"orv: no session manager answered the request to "_s +
                                         requestWords(kind);
}

} // namespace Orv
