// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChatViewer/Window/ChatViewerController.h"

#include "Agents/Sessions/ChatHistoryRepository.h"
#include "ChatViewer/Input/InputBarKeys.h"
#include "ChatViewer/Window/ChatViewerFrame.h"
#include "ChatViewer/Workspace/ChatWorkspace.h"
#include "Core/Async/Async.h"
#include "Core/Search/SearchModel.h"
#include "Core/Settings/WindowFrameStore.h"
#include "Platform/Screens.h"
#include "Platform/UserEventTime.h"
#include "Platform/WindowSystem.h"
#include "ViewKit/ViewWindow.h"

#include <QDir>
#include <QEvent>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlIncubator>
#include <QQuickView>
#include <QUrl>

#include <utility>

namespace Orv {

namespace {

const QString frameName = QString::fromLatin1(ChatViewerFrame::storeName);

QUrl viewUrl() {
    return QUrl(QStringLiteral("qrc:/qt/qml/Orv/ChatViewer/ChatViewerView.qml"));
}

// Whether `a` and `b` name one folder, however their URLs end.
bool sameFolder(const WorkspaceCWD& a, const WorkspaceCWD& b) {
    return a.url.adjusted(QUrl::StripTrailingSlash) == b.url.adjusted(QUrl::StripTrailingSlash);
}

} // namespace

// Makes the prepared view in the engine's idle slices and tells when it is
// done, made or not.
class ChatViewerController::ViewIncubator final : public QQmlIncubator {
public:
    explicit ViewIncubator(std::function<void()> done)
        : QQmlIncubator(Asynchronous)
        , m_done(std::move(done)) {}

protected:
    void statusChanged(Status status) override {
        if (status == Ready || status == Error)
            m_done();
    }

private:
    std::function<void()> m_done;
};

ChatViewerController::ChatViewerController(ChatViewerServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_workspace(
          std::make_unique<ChatWorkspace>(WorkspaceCWD{QUrl::fromLocalFile(QDir::homePath())}))
    , m_service(std::make_unique<ChatWorkspaceService>(
          *m_workspace, *m_services.history, m_services.sessionIndex, m_services.agentLookup,
          m_services.reaper, m_services.clock))
    , m_keys(std::make_unique<InputBarKeys>(&m_services.keyboardLayout)) {}

ChatViewerController::~ChatViewerController() {
    m_services.clock.cancel(m_frameTimer);
    // A view still being made goes before the engine it is made in; so does
    // a view still compiling, whose end the engine's shutdown would report.
    m_incubator.reset();
    delete std::exchange(m_preparedComponent, nullptr);
    m_window.reset();
    m_service.reset();
}

void ChatViewerController::makeWindow() {
    m_window = std::make_unique<QQuickView>();
    QQuickView& window = *m_window;
    window.setTitle(QString(windowTitle));
    window.setMinimumSize(ChatViewerFrame::minimumSize.toSize());
    window.installEventFilter(this);
    prepareViewWindow(window, m_services.prepareEngine);
}

QVariantMap ChatViewerController::viewProperties() const {
    return {{QStringLiteral("workspace"), QVariant::fromValue<QObject*>(m_workspace.get())},
            {QStringLiteral("service"), QVariant::fromValue<QObject*>(m_service.get())},
            {QStringLiteral("keys"), QVariant::fromValue<QObject*>(m_keys.get())}};
}

void ChatViewerController::prepareInModesOf(const SearchModel& model,
                                            const QString& ownerProviderID) {
    connect(&model, &SearchModel::currentModeChanged, this, [this, &model, ownerProviderID] {
        const std::optional<LauncherMode>& mode = model.currentMode();
        if (mode && mode->ownerProviderID == ownerProviderID)
            prepare();
    });
}

void ChatViewerController::prepare() {
    if (m_window)
        return;
    makeWindow();
    m_preparedComponent = new QQmlComponent(m_window->engine(), viewUrl(),
                                            QQmlComponent::Asynchronous, m_window.get());
    if (m_preparedComponent->isLoading())
        connect(m_preparedComponent, &QQmlComponent::statusChanged, this,
                &ChatViewerController::startIncubating);
    else
        startIncubating();
}

void ChatViewerController::startIncubating() {
    if (!m_preparedComponent || m_preparedComponent->isLoading())
        return;
    if (!m_preparedComponent->isReady()) {
        // The show loads the view itself, and says what is wrong with it.
        m_preparedComponent->deleteLater();
        m_preparedComponent = nullptr;
        return;
    }
    m_incubator = std::make_unique<ViewIncubator>([this] { takePreparedView(); });
    m_incubator->setInitialProperties(viewProperties());
    m_preparedComponent->create(*m_incubator, m_window->rootContext());
}

void ChatViewerController::takePreparedView() {
    QQmlComponent* component = std::exchange(m_preparedComponent, nullptr);
    if (m_incubator->isReady()) {
        // The window owns the view from here.
        m_window->setContent(viewUrl(), component, m_incubator->object());
        return;
    }
    component->deleteLater();
}

void ChatViewerController::ensureWindow() {
    if (!m_window)
        makeWindow();
    QQuickView& window = *m_window;
    if (!window.rootObject()) {
        // Preparing: the view's last items are made now.
        if (m_incubator && m_incubator->isLoading())
            m_incubator->forceCompletion();
    }
    if (!window.rootObject()) {
        // Not prepared, or still compiling: the load waits for the loader
        // thread's work on the same file, which the view then drops.
        if (m_preparedComponent)
            delete std::exchange(m_preparedComponent, nullptr);
        window.setInitialProperties(viewProperties());
        window.setSource(viewUrl());
    }
    m_incubator.reset();
    if (m_placed)
        return;
    m_placed = true;
    placeWindow();
    for (const auto changed :
         {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
        connect(&window, changed, this, &ChatViewerController::noteFrameChange);
}

void ChatViewerController::placeWindow() {
    const QList<ScreenDescription> screens = m_services.screens.screens();
    const std::optional<QRectF> kept =
        ChatViewerFrame::restorableFrame(m_services.frames.frame(frameName), screens);
    if (kept) {
        m_window->setGeometry(Screens::toQt(*kept, m_services.screens.originInQt()).toRect());
        return;
    }
    // Where the window manager puts a new window.
    m_window->resize(ChatViewerFrame::freshSize(screens).toSize());
    m_decorationsToFit = true;
}

void ChatViewerController::fitDecorationsOnce() {
    const QMargins decorations = m_window->frameMargins();
    // Not framed yet (or never, without a window manager).
    if (!m_decorationsToFit || decorations.isNull())
        return;
    m_decorationsToFit = false;
    const QList<ScreenDescription> screens = m_services.screens.screens();
    if (screens.isEmpty())
        return;
    const QSize size = ChatViewerFrame::freshSize(screens, QMarginsF(decorations)).toSize();
    const QRectF room =
        Screens::toQt(screens.first().visibleFrame, m_services.screens.originInQt());
    const QPoint framePosition =
        ChatViewerFrame::movedInto(QRectF(m_window->framePosition(), size.grownBy(decorations)),
                                   room)
            .topLeft()
            .toPoint();
    if (size != m_window->size())
        m_window->resize(size);
    if (framePosition != m_window->framePosition())
        m_window->setFramePosition(framePosition);
}

void ChatViewerController::show(std::optional<ChatViewerHandoff> handoff) {
    ensureWindow();
    QQuickView& window = *m_window;
    window.setWindowStates(window.windowStates() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.requestActivate();
    m_services.windows.activate(window.winId(), m_services.eventTime.lastUserEventTime());
    if (!handoff)
        return;
    // On a later turn: the window is up before the hand-off reads anything.
    startTask([self = QPointer(this), handoff = *handoff](CancellationToken) -> QCoro::Task<> {
        if (self)
            co_await self->applyHandoff(handoff);
    });
}

QCoro::Task<> ChatViewerController::applyHandoff(ChatViewerHandoff handoff) {
    const QPointer self(this);
    const quint64 closes = m_closes;
    if (!sameFolder(handoff.cwd, m_workspace->cwd())) {
        co_await m_service->switchCWD(handoff.cwd);
        // A close meanwhile: the conversation is not wanted any more.
        if (!self)
            co_return;
        if (m_closes != closes) {
            Q_EMIT handoffApplied();
            co_return;
        }
    }
    // The service drops what this started when a close overtakes it.
    co_await m_service->openSession(handoff.sessionUUID);
    if (self)
        Q_EMIT handoffApplied();
}

void ChatViewerController::handleWindowWillClose() {
    ++m_closes;
    // Stops the runner (the tool's input ends) and outdates a waiting open.
    m_service->closeConversation();
    keepFrameNow();
}

void ChatViewerController::noteFrameChange() {
    // Only where the user has the window: the placing of a hidden one is
    // Orv's own.
    if (!m_window->isVisible())
        return;
    fitDecorationsOnce();
    m_pendingFrame = Screens::fromQt(QRectF(m_window->geometry()), m_services.screens.originInQt());
    m_services.clock.cancel(m_frameTimer);
    m_frameTimer = m_services.clock.callAfter(frameKeepDelay, [this] {
        m_frameTimer = 0;
        keepFrameNow();
    });
}

void ChatViewerController::keepFrameNow() {
    m_services.clock.cancel(m_frameTimer);
    m_frameTimer = 0;
    if (const std::optional<QRectF> frame = std::exchange(m_pendingFrame, std::nullopt))
        m_services.frames.setFrame(frameName, *frame);
}

bool ChatViewerController::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window.get() && event->type() == QEvent::Close) {
        // Kept: the next show brings back the same window.
        event->ignore();
        m_window->hide();
        handleWindowWillClose();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace Orv
