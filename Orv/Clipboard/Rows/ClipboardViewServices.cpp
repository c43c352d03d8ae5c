// SPDX-License-Identifier: GPL-3.0-or-later
#include "Clipboard/Rows/ClipboardViewServices.h"

#include "Core/Async/Async.h"
#include "Core/Commands/CommandRegistry.h"

#include <QPointer>
#include <QQmlEngine>

namespace Orv {

namespace {

// Ties a store, a command registry and a clock to one QML engine by making their holder a direct
// child of it, so the holder is found through the engine and dies with it. runCommand starts a
// task with a guarded pointer to the holder, and performCommand tests that pointer before it
// touches the registry.
QCoro::Task<> performCommand(QPointer<ClipboardViewServices> services, CommandRegistry* commands,
                             CommandID id) {
    // The engine, and with it the services, may have gone since the request.
    if (!services)
        co_return;
    QCoro::Task<> running = commands->perform({std::move(id), std::nullopt});
    co_await running;
}

} // namespace

ClipboardViewServices::ClipboardViewServices(ClipboardStore& store, CommandRegistry& commands,
                                             Clock& clock, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_commands(commands)
    , m_clock(clock) {}

void ClipboardViewServices::install(QQmlEngine& engine, ClipboardStore& store,
                                    CommandRegistry& commands, Clock& clock) {
    // The old holder goes first, since a leftover child could be found in place of the new one. On
    // a first install this deletes null, which does nothing.
    delete of(&engine);
    new ClipboardViewServices(store, commands, clock, &engine);
}

ClipboardViewServices* ClipboardViewServices::of(const QQmlEngine* engine) {
    return engine ? engine->findChild<ClipboardViewServices*>(QString(), Qt::FindDirectChildrenOnly)
                  : nullptr;
}

ClipboardViewServices* ClipboardViewServices::of(const QObject* object) {
    return of(object ? qmlEngine(object) : nullptr);
}

void ClipboardViewServices::runCommand(const CommandID& id) {
    // The registry's address and a copy of the id are captured, so the task reads nothing through
    // a holder that may be gone.
    startTask([self = QPointer(this), commands = &m_commands, id](CancellationToken) {
        return performCommand(self, commands, id);
    });
}

} // namespace Orv
