// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Core/Launcher/LauncherMode.h"
#include "Core/Launcher/PanelHandle.h"
#include "Shell/Panel/PanelSurface.h"

#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QStringList>

#include <functional>
#include <memory>

namespace Orv {

class Clock;
class CommandAliasStore;
class CommandRegistry;
class ContributionRegistry;
class Screens;
class SearchModel;
class SettingsStore;
class UpdateManager;
class UsageRecorder;

/// Owns the launcher panel and the one `SearchModel`: places the panel on
/// the screen under the pointer (at the position remembered for that screen,
/// else centred near the top), shows, hides and toggles it, keeps it on
/// screen when the screens change, remembers where the user leaves it on
/// each screen, and hides it when it loses the keyboard.
///
/// Only the user's moves are remembered: the controller's own placements
/// (the first default place, every refit) never touch the stored positions.
/// Remembered positions are only added or overwritten, one per screen key,
/// until `resetPanelPosition` forgets them all.
///
/// One instance for the life of the application. Main thread only.
class PanelController final : public QObject, private PanelSurface::Listener {
    Q_OBJECT
public:
    /// What the controller works with; all must outlive it.
    struct Services {
        ContributionRegistry& contributions;
        CommandRegistry& commands;
        UsageRecorder& usage;
        CommandAliasStore& aliases;
        SettingsStore& settings;
        Clock& clock;
        Screens& screens;
        /// Consulted before hiding on key loss; may be null.
        UpdateManager* updateManager = nullptr;
        /// The launch options' arguments, read for the panel size and top
        /// margin each time they are needed.
        QStringList launchArguments;
    };

    /// Makes the panel's window for `model` at `size`; it starts hidden.
    using SurfaceFactory =
        std::function<std::unique_ptr<PanelSurface>(SearchModel& model, QSizeF size)>;

    /// Creates the model and, through `makeSurface`, the hidden panel at
    /// origin (0, 0), starts watching the screens and the window, and
    /// attaches the model to the contributions (their features' hooks run).
    PanelController(Services services, const SurfaceFactory& makeSurface,
                    QObject* parent = nullptr);
    ~PanelController() override;

    /// The launcher's model.
    SearchModel& searchModel() const { return *m_searchModel; }
    /// The panel's window.
    PanelSurface& window() const { return *m_window; }

    /// The panel size: the size launch option when given, else 680 × 520.
    QSizeF panelSize() const;
    /// The top margin: the margin launch option when given, else 200.
    double topMargin() const;

    /// Shows the launcher fresh at its default place with the keyboard, for
    /// a user's action at `eventTime`.
    void showPanel(quint32 eventTime = 0);

    /// Shows the panel (where it was when that place is still on screen,
    /// else at the default place) with `mode` current; a mode already
    /// current keeps its query and results.
    void showPanel(const LauncherMode& mode, quint32 eventTime = 0);

    /// The launcher hot key: hides a shown panel; brings a shown panel whose
    /// place left every screen back to the default place, query kept; shows
    /// a hidden one fresh.
    void togglePanel(quint32 eventTime = 0);

    /// Hides the panel and resets the model.
    void hidePanel();

    /// Forgets every remembered position and moves the panel to the centred
    /// place on the screen under the pointer; visibility and model stay.
    void resetPanelPosition();

    /// What a `PanelHandle` attached to this panel calls: `hidePanel`, the
    /// window's keyboard check and the two `showPanel`s.
    PanelHandle::Calls handleCalls();

    /// The rectangle a fresh panel takes (y-up global points).
    QRectF defaultPanelFrame() const;

private:
    void panelResignedKey() override;
    void panelMoveEnded() override;
    void panelDragged(const QRectF& frame) override;
    void panelDragEnded() override;
    void panelDismissRequested() override;
    void snapPanelWhileDragging();

    void applyFrame(const QRectF& frame);
    QRectF fittedPanelFrame() const;
    bool isPanelOnScreen() const;
    void refitPanelAfterScreenChange();
    void rememberPanelPosition();
    void hideAndReset();

    Services m_services;
    std::unique_ptr<SearchModel> m_searchModel;
    std::unique_ptr<PanelSurface> m_window;
};

} // namespace Orv
