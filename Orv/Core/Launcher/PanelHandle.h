// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QtGlobal>

#include <functional>
#include <memory>

namespace Orv {

struct LauncherMode;

/// The launcher panel as features reach it. The delegate makes it before the
/// features install and attaches the panel once the launch has made it; every
/// call looks the panel up when it is made, so what a feature keeps from
/// before the launch reaches the later panel. Copies share one attachment;
/// a copy outlives the delegate and its panel safely (each call then does
/// nothing). Main thread only.
class PanelHandle {
public:
    /// What the attached panel does for each call of the handle.
    struct Calls {
        /// Hides the panel and resets its search.
        std::function<void()> hide;
        /// Whether the window the hidden panel gave the keyboard back to has
        /// it now; true when it gave it to none.
        std::function<bool()> keyboardIsBack;
        /// Shows the launcher fresh, raised and with the keyboard.
        std::function<void(quint32 eventTime)> show;
        /// Shows the panel in a mode, raised and with the keyboard.
        std::function<void(const LauncherMode& mode, quint32 eventTime)> showMode;
    };

    PanelHandle();

    /// From now on every copy's calls reach `calls`, for as long as `panel`
    /// lives.
    void attach(const QObject& panel, Calls calls);

    /// Hides the panel and resets its search; nothing without a panel.
    void hide() const;
    /// Whether the window the hidden panel gave the keyboard back to has it
    /// now; true without a panel, or when it gave it to none.
    bool keyboardIsBack() const;
    /// Shows the launcher fresh at its default place, raised and with the
    /// keyboard; nothing without a panel.
    void show(quint32 eventTime) const;
    /// Shows the panel in `mode`, raised and with the keyboard; nothing
    /// without a panel.
    void showMode(const LauncherMode& mode, quint32 eventTime) const;

private:
    struct Attachment {
        QPointer<const QObject> panel;
        Calls calls;
    };
    // The attached calls, or none while no panel lives.
    const Calls* calls() const;

    std::shared_ptr<Attachment> m_attachment;
};

} // namespace Orv
