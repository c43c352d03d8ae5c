// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/FreedesktopFileManager.h"

#include "Platform/linux/StartupId.h"

#include <QCoro/QCoroDBusPendingCall>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QUrl>

#include <chrono>

namespace Orv {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Long enough for the bus to start a file manager that is not running yet.
constexpr int callTimeout = std::chrono::milliseconds(5s).count();

} // namespace

FreedesktopFileManager::FreedesktopFileManager(QDBusConnection sessionBus)
    : m_bus(std::move(sessionBus)) {}

// Suspends until the reply comes instead of blocking the thread. A timeout or an absent service
// arrives as an error message, so it gives false just like a refusal by the file manager.
QCoro::Task<bool> FreedesktopFileManager::showItems(QStringList paths, quint32 timestamp) {
    QStringList uris;
    uris.reserve(paths.size());
    for (const QString& path : std::as_const(paths))
        uris.append(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
    QDBusMessage call = QDBusMessage::createMethodCall(
        u"org.freedesktop.FileManager1"_s, u"/org/freedesktop/FileManager1"_s,
        u"org.freedesktop.FileManager1"_s, u"ShowItems"_s);
    // The argument order is part of the D-Bus signature: ShowItems expects the URI list first,
    // then the startup id.
    call << uris << nextStartupId(timestamp, u"reveal");
    QDBusPendingCall pending = m_bus.asyncCall(call, callTimeout);
    const QDBusMessage reply = co_await pending;
    co_return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace Orv
