// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/FreedesktopFileManager.h"

#include <QCoreApplication>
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

// Unique per request, with the time after "_TIME" as the startup-notification
// convention reads it, so the window manager may focus the window.
QString startupID(quint32 timestamp) {
    if (timestamp == 0)
        return {};
    static quint64 sequence = 0;
    return u"orv-"_s + QString::number(QCoreApplication::applicationPid()) + u"-reveal-"_s +
           QString::number(++sequence) + u"_TIME"_s + QString::number(timestamp);
}

} // namespace

FreedesktopFileManager::FreedesktopFileManager(QDBusConnection sessionBus)
    : m_bus(std::move(sessionBus)) {}

QCoro::Task<bool> FreedesktopFileManager::showItems(QStringList paths, quint32 timestamp) {
    QStringList uris;
    uris.reserve(paths.size());
    for (const QString& path : std::as_const(paths))
        uris.append(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
    QDBusMessage call = QDBusMessage::createMethodCall(
        u"org.freedesktop.FileManager1"_s, u"/org/freedesktop/FileManager1"_s,
        u"org.freedesktop.FileManager1"_s, u"ShowItems"_s);
    call << uris << startupID(timestamp);
    QDBusPendingCall pending = m_bus.asyncCall(call, callTimeout);
    const QDBusMessage reply = co_await pending;
    co_return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace Orv
