// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>

namespace Orv {

/// The main menu's two commands as keyboard shortcuts of every Orv window:
/// Ctrl+, ("Settings…") and Ctrl+Q ("Quit Orv"). Orv has no menu bar, so an
/// application-wide event filter takes the key press before the window's
/// focused item sees it. The edit commands (undo, cut, copy, paste, select
/// all) are the text fields' own.
///
/// Main thread only; the actions run on the main thread.
class MainMenuShortcuts final : public QObject {
    Q_OBJECT
public:
    /// Watches the key presses of every window of the application from now
    /// until destroyed.
    MainMenuShortcuts(std::function<void()> showSettings, std::function<void()> quit,
                      QObject* parent = nullptr);
    ~MainMenuShortcuts() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_showSettings;
    std::function<void()> m_quit;
};

} // namespace Orv
