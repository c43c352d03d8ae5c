// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Keyboard/KeyCombo.h"
#include "Shell/Hotkeys/HotkeySuspender.h"
#include "Shell/Hotkeys/KeyComboTranslator.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqml.h>

#include <optional>

namespace Orv {

/// The key monitor of the hot-key recorder field: while `active`, it sees every
/// key press of the application before any item does. Escape is swallowed and
/// reported as `escapePressed`; a key held with Shift, Control, Option or
/// Command is swallowed and reported as `comboPressed`; any other key (no
/// modifier, or a modifier key on its own) goes on as usual.
///
/// While active it also holds a suspension of the application's hot keys,
/// when given a `suspender`: the X server hands a press of a grabbed
/// combination to the grab, never to the window with the keyboard, so Orv's
/// own combinations could not be recorded otherwise. Stopping releases it
/// before anything is reported to the caller afterwards.
///
/// Main thread only.
class HotkeyRecorderMonitor : public QObject {
    Q_OBJECT
    QML_ELEMENT
    /// Translates key presses; nothing is watched without one.
    Q_PROPERTY(Orv::KeyComboTranslator* translator READ translator WRITE setTranslator NOTIFY
                   translatorChanged)
    /// Suspends the application's hot keys while active; none: nothing is
    /// suspended.
    Q_PROPERTY(
        Orv::HotkeySuspender* suspender READ suspender WRITE setSuspender NOTIFY suspenderChanged)
    /// Whether key presses are being watched.
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)

public:
    /// An inactive monitor without a translator.
    explicit HotkeyRecorderMonitor(QObject* parent = nullptr);
    ~HotkeyRecorderMonitor() override;

    /// See the `translator` property.
    KeyComboTranslator* translator() const { return m_translator; }
    /// Sets the `translator` property.
    void setTranslator(KeyComboTranslator* translator);
    /// See the `suspender` property.
    HotkeySuspender* suspender() const { return m_suspender; }
    /// Sets the `suspender` property; an active monitor suspends through
    /// the new one from now on.
    void setSuspender(HotkeySuspender* suspender);
    /// Whether this monitor holds a suspension of the hot keys now.
    bool suspendsHotkeys() const { return m_suspension.has_value(); }
    /// See the `active` property.
    bool isActive() const { return m_active; }
    /// Starts or stops watching key presses.
    void setActive(bool active);

Q_SIGNALS:
    /// The `translator` property changed.
    void translatorChanged();
    /// The `suspender` property changed.
    void suspenderChanged();
    /// The `active` property changed.
    void activeChanged();
    /// Escape was pressed, with or without modifiers.
    void escapePressed();
    /// A key was pressed with at least one of the four modifiers; `combo`
    /// holds only those four bits.
    void comboPressed(const Orv::KeyCombo& combo);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Outcome { passOn, escape, combo };
    Outcome classify(const QKeyEvent& event, KeyCombo* combo) const;

    void updateSuspension();

    QPointer<KeyComboTranslator> m_translator;
    QPointer<HotkeySuspender> m_suspender;
    std::optional<HotkeyManager::Suspension> m_suspension;
    bool m_active = false;
};

} // namespace Orv
