// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings/Onboarding/OnboardingWindowController.h"

#include "Core/Settings/WindowFrameStore.h"
#include "Platform/Screens.h"
#include "Platform/WindowSystem.h"
#include "Settings/Onboarding/OnboardingClaudeStep.h"
#include "Settings/Onboarding/OnboardingDoneStep.h"
#include "Settings/Onboarding/OnboardingFlow.h"
#include "Settings/Permissions/PermissionRows.h"
#include "Shell/Hotkeys/HotkeySuspender.h"
#include "Shell/Hotkeys/KeyComboTranslator.h"
#include "ViewKit/ViewWindow.h"

#include <QEvent>
#include <QQuickItem>
#include <QQuickView>
#include <QSurfaceFormat>
#include <QUrl>

#include <optional>
#include <utility>

namespace Orv {

namespace {

// Whether at least half of `frame` lies on one of `screens`: enough of the
// window to find and drag back. Anything less is a frame from another
// arrangement of monitors.
bool liesOnAScreen(const QRectF& frame, const QList<ScreenDescription>& screens) {
    const qreal area = frame.width() * frame.height();
    for (const ScreenDescription& screen : screens) {
        const QRectF shared = frame.intersected(screen.frame);
        if (shared.width() * shared.height() * 2 >= area)
            return true;
    }
    return false;
}

} // namespace

OnboardingWindowController::OnboardingWindowController(OnboardingServices services,
                                                       std::function<void()> onFinish,
                                                       QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_onFinish(std::move(onFinish))
    , m_flow(new OnboardingFlow(
          m_services.settings, m_services.login, m_services.clock,
          [this] {
              m_window->hide();
              // Last: the host may drop this controller.
              if (m_onFinish)
                  m_onFinish();
          },
          this))
    , m_permissionRows(PermissionRows::onboarding(m_services.permissions, this))
    , m_claudeStep(new OnboardingClaudeStep(m_services.login, m_services.clipboard,
                                            m_services.launcher, m_services.eventTime, this))
    , m_doneStep(new OnboardingDoneStep(m_services.settings, m_services.callbacks,
                                        m_services.loginItem, this))
    , m_window(std::make_unique<QQuickView>()) {
    QQuickView& window = *m_window;
    // Decorated, closable and fixed in size; no minimise button is asked for.
    window.setFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                    Qt::WindowCloseButtonHint);
    window.setTitle(QStringLiteral("Welcome to Orv"));
    window.setMinimumSize(contentSize);
    window.setMaximumSize(contentSize);
    window.resize(contentSize);
    // An alpha channel always: a compositing manager may start or stop while
    // the window lives, and the view chooses its fill when it is shown.
    QSurfaceFormat surface = window.format();
    surface.setAlphaBufferSize(8);
    window.setFormat(surface);
    window.setColor(Qt::transparent);
    window.installEventFilter(this);
    prepareViewWindow(window, m_services.prepareEngine);
    window.setInitialProperties(
        {{QStringLiteral("flow"), QVariant::fromValue<QObject*>(m_flow)},
         {QStringLiteral("permissionRows"), QVariant::fromValue<QObject*>(m_permissionRows)},
         {QStringLiteral("claudeStep"), QVariant::fromValue<QObject*>(m_claudeStep)},
         {QStringLiteral("doneStep"), QVariant::fromValue<QObject*>(m_doneStep)},
         {QStringLiteral("keyCombos"), QVariant::fromValue<QObject*>(&m_services.keyCombos)},
         {QStringLiteral("hotkeySuspender"),
          QVariant::fromValue<QObject*>(m_services.hotkeySuspender)},
         {QStringLiteral("translucent"), false}});
    window.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Orv/Settings/OnboardingView.qml")));

    placeWindow();
    connect(&window, &QWindow::xChanged, this, &OnboardingWindowController::keepFrame);
    connect(&window, &QWindow::yChanged, this, &OnboardingWindowController::keepFrame);
}

OnboardingWindowController::~OnboardingWindowController() = default;

void OnboardingWindowController::placeWindow() {
    const QList<ScreenDescription> screens = m_services.screens.screens();
    std::optional<QRectF> frame;
    if (!screens.isEmpty()) {
        const QPointF centre = screens.first().visibleFrame.center();
        frame =
            QRectF(centre.x() - contentSize.width() / 2.0, centre.y() - contentSize.height() / 2.0,
                   contentSize.width(), contentSize.height());
    }
    // Only its place comes back: the size is the window's own.
    if (const auto kept = m_services.frames.frame(QString(frameName))) {
        const QRectF keptFrame(kept->topLeft(), QSizeF(contentSize));
        if (liesOnAScreen(keptFrame, screens))
            frame = keptFrame;
    }
    if (frame)
        m_window->setGeometry(Screens::toQt(*frame, m_services.screens.originInQt()).toRect());
}

void OnboardingWindowController::keepFrame() {
    // Moves of the hidden window are Orv's own placing.
    if (!m_window->isVisible())
        return;
    m_services.frames.setFrame(
        QString(frameName),
        Screens::fromQt(QRectF(m_window->geometry()), m_services.screens.originInQt()));
}

void OnboardingWindowController::showWindow(quint32 eventTime) {
    if (!m_window->isVisible()) {
        if (QQuickItem* root = m_window->rootObject())
            root->setProperty("translucent", m_services.windows.isCompositing());
        m_window->show();
    }
    m_window->raise();
    m_services.windows.activate(m_window->winId(), eventTime);
}

bool OnboardingWindowController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window.get() && event->type() == QEvent::Close) {
        // Kept with its step: the next show brings back the same window.
        event->ignore();
        m_window->hide();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Orv
