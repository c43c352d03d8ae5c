// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/LinuxSystemControl.h"

#include "Platform/ColorSchemePreference.h"
#include "Platform/QuittableApplications.h"
#include "Platform/linux/SystemControlLogging.h"
#include "Platform/linux/TrashFolder.h"

#include <QCoreApplication>
#include <QCoro/QCoroDBusPendingCall>
#include <QCoro/QCoroFuture>
#include <QDBusMessage>
#include <QtConcurrent/QtConcurrentRun>

namespace Orv {

using namespace Qt::StringLiterals;

namespace {

QDBusMessage logindCall(const QString& method, const QVariantList& arguments) {
    QDBusMessage message =
        QDBusMessage::createMethodCall(u"org.freedesktop.login1"_s, u"/org/freedesktop/login1"_s,
                                       u"org.freedesktop.login1.Manager"_s, method);
    message.setArguments(arguments);
    message.setInteractiveAuthorizationAllowed(true);
    return message;
}

// The GTK 3 and GTK 4 file choosers keep "show hidden files" apart.
const QList<QString> fileChooserSchemas = {u"org.gtk.Settings.FileChooser"_s,
                                           u"org.gtk.gtk4.Settings.FileChooser"_s};
const QString showHiddenKey = u"show-hidden"_s;

// The file manager may answer only once its user has decided.
constexpr int fileManagerAnswerTimeout = 10 * 60 * 1000;

// Whether `answer` says no file manager takes the confirming call: none runs
// or can be started, or the one there has no such call.
bool noFileManager(const QDBusMessage& answer) {
    const QString name = answer.errorName();
    return name.startsWith(u"org.freedesktop.DBus.Error.Spawn."_s) ||
           QStringList{u"org.freedesktop.DBus.Error.ServiceUnknown"_s,
                       u"org.freedesktop.DBus.Error.NameHasNoOwner"_s,
                       u"org.freedesktop.DBus.Error.UnknownMethod"_s,
                       u"org.freedesktop.DBus.Error.UnknownObject"_s,
                       u"org.freedesktop.DBus.Error.UnknownInterface"_s}
               .contains(name);
}

} // namespace

LinuxSystemControl::LinuxSystemControl(QDBusConnection systemBus, QDBusConnection sessionBus,
                                       ColorSchemePreference& colorScheme,
                                       QuittableApplications& applications)
    : m_systemBus(systemBus)
    , m_sessionBus(sessionBus)
    , m_colorScheme(colorScheme)
    , m_applications(applications)
    , m_sessionManager(std::move(sessionBus))
    , m_ejector(std::move(systemBus)) {}

QCoro::Task<> LinuxSystemControl::suspend() {
    // interactive: polkit may ask, and logind honours inhibitors.
    // Every call here is made apart from its co_await: g++ 12 may destroy
    // the temporaries of a co_await operand twice.
    const QDBusMessage call = logindCall(u"Suspend"_s, {true});
    const QDBusPendingCall pending = m_systemBus.asyncCall(call);
    const QDBusMessage reply = co_await pending;
    logIfFailed(u"Sleep", reply);
}

QCoro::Task<> LinuxSystemControl::lockScreen() {
    // Orv's own session; started outside one (a user service), logind's
    // "auto" picks the user's graphical session.
    QString session = qEnvironmentVariable("XDG_SESSION_ID");
    if (session.isEmpty())
        session = u"auto"_s;
    const QDBusMessage call = logindCall(u"LockSession"_s, {session});
    const QDBusPendingCall pending = m_systemBus.asyncCall(call);
    const QDBusMessage reply = co_await pending;
    logIfFailed(u"Lock Screen", reply);
}

QCoro::Task<std::optional<QString>> LinuxSystemControl::lockScreenShortcut() {
    const GSettingsTool gsettings = m_gsettings;
    QCoro::Task<std::optional<QString>> reading =
        gsettings.get(u"org.gnome.settings-daemon.plugins.media-keys"_s, u"screensaver"_s);
    const std::optional<QString> value = co_await reading;
    co_return value ? keysFromGSettings(*value) : std::nullopt;
}

QCoro::Task<> LinuxSystemControl::logOut() {
    return m_sessionManager.request(SessionManagerClient::Request::LogOut);
}

QCoro::Task<> LinuxSystemControl::restart() {
    return m_sessionManager.request(SessionManagerClient::Request::Restart);
}

QCoro::Task<> LinuxSystemControl::shutDown() {
    return m_sessionManager.request(SessionManagerClient::Request::ShutDown);
}

QCoro::Task<> LinuxSystemControl::emptyTrash() {
    // Copied: the control may be gone while the user decides.
    QDBusConnection sessionBus = m_sessionBus;
    const EmptyTrashConfirmation confirm = m_confirmEmptyTrash;
    // The file manager asks the user itself, in its own words, and empties
    // every trash it knows.
    QDBusMessage call = QDBusMessage::createMethodCall(
        u"org.gnome.Nautilus"_s, u"/org/gnome/Nautilus/FileOperations2"_s,
        u"org.gnome.Nautilus.FileOperations2"_s, u"EmptyTrash"_s);
    call.setArguments({true, QVariant::fromValue(QVariantMap())});
    const QDBusPendingCall asking = sessionBus.asyncCall(call, fileManagerAnswerTimeout);
    const QDBusMessage answer = co_await asking;
    if (answer.type() == QDBusMessage::ReplyMessage)
        co_return;
    // A file manager that is there but failed (or whose user is still
    // deciding) is not asked around: nothing goes without a yes.
    if (!noFileManager(answer)) {
        logIfFailed(u"Empty Trash", answer);
        co_return;
    }

    const QString path = TrashFolder::homeTrashPath();
    const QFuture<qsizetype> counting =
        QtConcurrent::run([path] { return TrashFolder(path).itemCount(); });
    const qsizetype items = co_await counting;
    if (items == 0 || !confirm)
        co_return;
    QCoro::Task<bool> confirming = confirm(items);
    if (!co_await confirming)
        co_return;
    const QFuture<void> emptied = QtConcurrent::run([path] { TrashFolder(path).empty(); });
    co_await emptied;
}

void LinuxSystemControl::setEmptyTrashConfirmation(EmptyTrashConfirmation confirmation) {
    m_confirmEmptyTrash = std::move(confirmation);
}

QCoro::Task<> LinuxSystemControl::toggleDarkMode() {
    const GSettingsTool gsettings = m_gsettings;
    ColorSchemePreference& preference = m_colorScheme;
    // GNOME's own light choice is "default"; the portal reports it as no
    // preference, which counts as light here too. Without a published
    // preference (no portal) the setting itself tells.
    std::optional<ColorScheme> current = preference.preferredColorScheme();
    if (!current) {
        QCoro::Task<std::optional<QString>> reading =
            gsettings.get(u"org.gnome.desktop.interface"_s, u"color-scheme"_s);
        const std::optional<QString> value = co_await reading;
        current = value ? colorSchemeFromGSettings(*value) : std::nullopt;
    }
    const bool dark = current == ColorScheme::Dark;
    QCoro::Task<bool> writing = gsettings.set(u"org.gnome.desktop.interface"_s, u"color-scheme"_s,
                                              dark ? u"'default'"_s : u"'prefer-dark'"_s);
    if (co_await writing)
        preference.noteWrittenScheme(dark ? std::nullopt : std::optional(ColorScheme::Dark));
}

QCoro::Task<> LinuxSystemControl::toggleHiddenFiles() {
    const GSettingsTool gsettings = m_gsettings;
    // Shown when either chooser shows them; a setting that cannot be read
    // (its schema not installed) counts as not shown.
    bool shown = false;
    for (const QString& schema : fileChooserSchemas) {
        QCoro::Task<std::optional<QString>> reading = gsettings.get(schema, showHiddenKey);
        const std::optional<QString> value = co_await reading;
        if (value == u"true"_s)
            shown = true;
    }
    const QString written = shown ? u"false"_s : u"true"_s;
    for (const QString& schema : fileChooserSchemas) {
        QCoro::Task<bool> writing = gsettings.set(schema, showHiddenKey, written);
        co_await writing;
    }
}

QCoro::Task<> LinuxSystemControl::ejectAllDisks() {
    return m_ejector.ejectAll();
}

QCoro::Task<> LinuxSystemControl::quitAllApplications() {
    const qint64 ownPid = QCoreApplication::applicationPid();
    for (const QuittableApplications::Application& application : m_applications.applications()) {
        // Orv counts as a regular application while one of its windows is
        // on the task bar; it is never asked.
        if (application.regular && application.pid != ownPid)
            m_applications.quitPolitely(application);
    }
    co_return;
}

} // namespace Orv
