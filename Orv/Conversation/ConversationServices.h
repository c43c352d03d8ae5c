// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QQmlEngine;

namespace Orv {

class Clipboard;
class Clock;

/// What the conversation views need from outside, kept with the QML engine
/// that shows them, so an item finds it through its own engine and no global
/// holds it. Main thread.
class ConversationServices : public QObject {
    Q_OBJECT

public:
    /// Gives `engine` the clipboard that Copy writes and the clock that
    /// times its reset. Both must outlive the engine. Call once per engine,
    /// before the first view loads.
    static void install(QQmlEngine& engine, Clipboard& clipboard, Clock& clock);

    /// What `install` gave `engine`; null for null or an engine without it.
    static ConversationServices* of(const QQmlEngine* engine);

    /// The clipboard.
    Clipboard& clipboard() const { return m_clipboard; }
    /// The clock.
    Clock& clock() const { return m_clock; }

private:
    ConversationServices(Clipboard& clipboard, Clock& clock, QObject* parent);

    Clipboard& m_clipboard;
    Clock& m_clock;
};

} // namespace Orv
