// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Async/TaskHandle.h"
#include "Core/Launcher/LauncherToast.h"

#include <QObject>
#include <QString>
#include <QStringView>

#include <chrono>
#include <optional>

namespace Orv {

class Clock;

/// The toast over the launcher panel: at most one on screen, gone after
/// `duration` on the clock, and a newer one replaces it at once (its own
/// time starting over). `toastChanged` notifies only a change.
///
/// The clock must outlive it. Main thread only.
class LauncherToasts : public QObject {
    Q_OBJECT

public:
    /// How long a toast stays.
    static constexpr std::chrono::milliseconds duration{1100};
    /// The symbol of the confirmation toasts of results, actions and key
    /// bindings.
    static constexpr QStringView confirmationSymbol = u"checkmark.circle.fill";
    /// The symbol of the toast of a command that reported a failure.
    static constexpr QStringView failureSymbol = u"exclamationmark.triangle.fill";

    /// Toasts timed on `clock`.
    explicit LauncherToasts(Clock& clock, QObject* parent = nullptr);
    ~LauncherToasts() override;

    /// The toast on screen; none most of the time.
    const std::optional<LauncherToast>& current() const { return m_toast; }

    /// Shows `text` with the symbol `systemImage` for `duration`, replacing
    /// the current toast at once.
    void show(const QString& text, const QString& systemImage);
    /// Shows `text` with `confirmationSymbol`.
    void showConfirmation(const QString& text);
    /// Shows `text` with `failureSymbol`.
    void showFailure(const QString& text);

Q_SIGNALS:
    /// `current` changed.
    void toastChanged();

private:
    void setToast(std::optional<LauncherToast> toast);

    Clock& m_clock;
    std::optional<LauncherToast> m_toast;
    TaskHandle<> m_hideTask;
};

} // namespace Orv
