// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shell/Panel/PanelController.h"

#include "Core/Async/Async.h"
#include "Core/Search/ContributionRegistry.h"
#include "Core/Search/SearchModel.h"
#include "Core/Settings/SettingsStore.h"
#include "Platform/Screens.h"
#include "Shell/LaunchOptions.h"
#include "Shell/Panel/PanelGeometry.h"
#include "Shell/Updates/UpdateManager.h"

#include <QPointer>

namespace Orv {

// Ties the panel window, the search model, the screens and the settings together. User actions and
// window callbacks arrive here; the controller asks PanelGeometry for a frame, applies it to the
// window and resets the model when the panel is hidden or shown fresh. Window moves made by the
// user are also written to the settings, while frames set by the controller are not, except for a
// snap during a drag. The model has to exist before the surface, which is built around it.
PanelController::PanelController(Services services, const SurfaceFactory& makeSurface,
                                 QObject* parent)
    : QObject(parent)
    , m_services(std::move(services)) {
    m_searchModel = std::make_unique<SearchModel>(m_services.contributions, m_services.commands,
                                                  m_services.usage, m_services.aliases,
                                                  m_services.settings, m_services.clock);
    m_window = makeSurface(*m_searchModel, panelSize());
    m_window->setFrame(QRectF(QPointF(0, 0), panelSize()));
    m_window->setListener(this);
    connect(&m_services.screens, &Screens::screensChanged, this,
            &PanelController::refitPanelAfterScreenChange);
    // The features that follow the model or search again get it now.
    m_services.contributions.attachSearchModel(*m_searchModel);
}

PanelController::~PanelController() {
    // The window is destroyed with the members, after this body, so it must no longer be able to
    // call back into the controller.
    m_window->setListener(nullptr);
}

QSizeF PanelController::panelSize() const {
    // A malformed or too small size, such as "600x520", gives no value and so ends in the default
    // as well.
    return LaunchOptions::uitestPanelSize(m_services.launchArguments)
        .value_or(PanelGeometry::defaultPanelSize);
}

double PanelController::topMargin() const {
    return LaunchOptions::uitestPanelTopMargin(m_services.launchArguments)
        .value_or(PanelGeometry::defaultTopMargin);
}

QRectF PanelController::defaultPanelFrame() const {
    const Screens& screens = m_services.screens;
    return PanelGeometry::defaultPanelFrame(screens.screens(), screens.pointerLocation(),
                                            panelSize(), topMargin(),
                                            m_services.settings.record().launcherPanelPositions);
}

QRectF PanelController::fittedPanelFrame() const {
    return PanelGeometry::fittedPanelFrame(m_services.screens.screens(),
                                           m_window->frame().topLeft(), panelSize());
}

bool PanelController::isPanelOnScreen() const {
    return PanelGeometry::isFrameOnScreen(m_window->frame(), m_services.screens.screens());
}

void PanelController::showPanel(quint32 eventTime) {
    // Resetting before the window is raised keeps the previous query from showing in the fresh
    // panel.
    m_searchModel->reset();
    applyFrame(defaultPanelFrame());
    m_window->makeKeyAndOrderFront(eventTime);
}

void PanelController::showPanel(const LauncherMode& mode, quint32 eventTime) {
    // A hidden window still has its last frame, so the panel can reopen in its old place. Fitting
    // also gives it the current panel size and pulls it fully into the visible area.
    applyFrame(isPanelOnScreen() ? fittedPanelFrame() : defaultPanelFrame());
    m_window->makeKeyAndOrderFront(eventTime);
    const auto& current = m_searchModel->currentMode();
    // Modes are compared by id only. Any other mode, or none, is cleared by the reset before the
    // new one is entered.
    if (current && current->id == mode.id)
        return;
    m_searchModel->reset();
    m_searchModel->enterMode(mode);
}

void PanelController::togglePanel(quint32 eventTime) {
    if (!m_window->isVisible()) {
        showPanel(eventTime);
        return;
    }
    // Visible here means shown, not necessarily within reach: a shown window may lie outside every
    // screen, and hiding it then would look to the user like a key that does nothing.
    if (isPanelOnScreen()) {
        hideAndReset();
        return;
    }
    // Its screen went away: bring it back where it can be seen, as it was.
    applyFrame(defaultPanelFrame());
    m_window->makeKeyAndOrderFront(eventTime);
}

void PanelController::hidePanel() {
    hideAndReset();
}

void PanelController::hideAndReset() {
    m_window->hideGuides();
    // Only the hiding depends on visibility; the guides and the model are cleared even if the
    // panel is already hidden.
    if (m_window->isVisible())
        m_window->orderOut();
    m_searchModel->reset();
}

PanelHandle::Calls PanelController::handleCalls() {
    // The entries are matched by position, so their order must follow the members of Calls. They
    // capture this object and must not be called after it is gone.
    return {[this] { hidePanel(); }, [this] { return m_window->keyboardIsBack(); },
            [this](quint32 eventTime) { showPanel(eventTime); },
            [this](const LauncherMode& mode, quint32 eventTime) { showPanel(mode, eventTime); }};
}

void PanelController::resetPanelPosition() {
    m_services.settings.updateRecord(
        [](SettingsRecord& record) { record.launcherPanelPositions.clear(); });
    const Screens& screens = m_services.screens;
    const auto screen =
        PanelGeometry::screenUnderPointer(screens.pointerLocation(), screens.screens());
    // Without any screen there is nothing to centre on, so the panel goes to the origin at its
    // normal size.
    applyFrame(screen ? PanelGeometry::centredFrame(*screen, panelSize(), topMargin())
                      : QRectF(QPointF(0, 0), panelSize()));
}

void PanelController::applyFrame(const QRectF& frame) {
    // The window reports only the user's moves, so nothing here is
    // remembered as the user's choice.
    m_window->setFrame(frame);
}

void PanelController::refitPanelAfterScreenChange() {
    // A hidden panel needs no refit, because both ways of showing it work out a frame from the
    // screens of that moment.
    if (!m_window->isVisible())
        return;
    applyFrame(isPanelOnScreen() ? fittedPanelFrame() : defaultPanelFrame());
}

void PanelController::rememberPanelPosition() {
    if (!m_window->isVisible())
        return;
    // The result pairs a screen key with a position already clamped to that screen, so the stored
    // place can differ from the window's frame. Inserting it replaces an earlier position for the
    // same screen and leaves those of other screens alone.
    const auto remembered =
        PanelGeometry::positionToRemember(m_window->frame(), m_services.screens.screens());
    if (!remembered)
        return;
    m_services.settings.updateRecord([&](SettingsRecord& record) {
        record.launcherPanelPositions.insert(remembered->first, remembered->second);
    });
}

void PanelController::panelMoveEnded() {
    rememberPanelPosition();
}

// Only the origin of the given frame is used; the window keeps its own size.
void PanelController::panelDragged(const QRectF& frame) {
    // The user's own move: placed, remembered, then snapped.
    m_window->setFrame(QRectF(frame.topLeft(), m_window->frame().size()));
    // Stored before snapping so that a move which snaps to nothing is kept too. A snap that shifts
    // the panel stores the position again.
    rememberPanelPosition();
    snapPanelWhileDragging();
}

void PanelController::panelDismissRequested() {
    hideAndReset();
}

void PanelController::panelDragEnded() {
    m_window->hideGuides();
}

void PanelController::snapPanelWhileDragging() {
    // A drag step can still arrive once the panel is hidden, and must not leave guides on the
    // screen.
    if (!m_window->isVisible()) {
        m_window->hideGuides();
        return;
    }
    const QRectF frame = m_window->frame();
    const auto screen = PanelGeometry::bestScreenForFrame(frame, m_services.screens.screens());
    if (!screen)
        return;
    const auto snap = PanelGeometry::snapWhileDragging(frame, *screen, topMargin());
    if (!snap) {
        m_window->hideGuides();
        return;
    }
    // A panel already exactly at the snapped place is not moved or stored again, but its guides
    // are still shown.
    if (snap->origin != frame.topLeft()) {
        applyFrame(QRectF(snap->origin, frame.size()));
        // The snapped place is the user's choice too.
        rememberPanelPosition();
    }
    // An axis that did not snap passes an empty optional for its guide.
    m_window->showGuides(*screen, snap->verticalX, snap->horizontalY);
}

void PanelController::panelResignedKey() {
    // The task may run on after the controller is destroyed, so it holds a guarded pointer instead
    // of this.
    const QPointer<PanelController> self(this);
    startTask([self](CancellationToken) -> QCoro::Task<> {
        // Inside a mode the panel stays while another window has the keyboard.
        if (!self || self->m_searchModel->currentMode())
            co_return;
        // Let the window that took the keyboard settle first.
        co_await yieldOnce();
        // The controller may have been destroyed while the task was suspended, so the pointer is
        // checked again before use.
        if (!self)
            co_return;
        const UpdateManager* updates = self->m_services.updateManager;
        // The panel stays while an update is in progress; the update manager is optional and may
        // be null.
        if (updates && updates->isBusy())
            co_return;
        // If another of the application's own windows took the keyboard, the user has not left the
        // application and the panel stays.
        if (self->m_window->applicationHasKeyWindow())
            co_return;
        self->hideAndReset();
    });
}

} // namespace Orv
