// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Commands/CommandID.h"

#include <QObject>

class QQmlEngine;

namespace Orv {

class Clock;
class ClipboardStore;
class CommandRegistry;

/// What the clipboard rows of one QML engine use: the history store for
/// thumbnails, the command registry for load more, and the clock that says
/// when a row was built. `install` makes it a child of the engine; the rows
/// find it through the engine they were made in. Main thread.
class ClipboardViewServices : public QObject {
    Q_OBJECT

public:
    /// Gives `engine` the store, registry and clock; all three must outlive
    /// the engine. Call once per engine, before the first view loads; a
    /// second call replaces the first.
    static void install(QQmlEngine& engine, ClipboardStore& store, CommandRegistry& commands,
                        Clock& clock);

    /// What `install` gave `engine`; null for null or an engine without it.
    static ClipboardViewServices* of(const QQmlEngine* engine);
    /// What `install` gave the engine that made `object`; null when none.
    static ClipboardViewServices* of(const QObject* object);

    /// The clipboard history.
    ClipboardStore& store() const { return m_store; }
    /// The clock.
    Clock& clock() const { return m_clock; }

    /// Runs the command `id`, without argument, on a later turn of the
    /// event loop, so a row that asks while the list is being built does not
    /// publish into that build.
    void runCommand(const CommandID& id);

private:
    ClipboardViewServices(ClipboardStore& store, CommandRegistry& commands, Clock& clock,
                          QObject* parent);

    ClipboardStore& m_store;
    CommandRegistry& m_commands;
    Clock& m_clock;
};

} // namespace Orv
