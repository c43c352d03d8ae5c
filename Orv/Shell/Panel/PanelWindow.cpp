// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shell/Panel/PanelWindow.h"

#include "Core/Search/SearchModel.h"
#include "Platform/Screens.h"
#include "Platform/WindowSystem.h"
#include "Shell/Panel/PanelGeometry.h"
#include "ViewKit/ViewWindow.h"

#include <QGuiApplication>
#include <QPalette>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QRegion>
#include <QScreen>

#include <cmath>

namespace Orv {

namespace {

// How often a move the window manager runs is checked for its end.
constexpr int moveEndPollMs = 50;

} // namespace

PanelWindow::PanelWindow(SearchModel& model, QSizeF size, Screens& screens, WindowSystem& windows,
                         const QUrl& content)
    : PanelWindow(size, screens, windows, content,
                  {{QStringLiteral("searchModel"), QVariant::fromValue<QObject*>(&model)}}) {}

PanelWindow::PanelWindow(QSizeF size, Screens& screens, WindowSystem& windows, const QUrl& content,
                         const QVariantMap& properties,
                         const std::function<void(QQmlEngine&)>& prepareEngine)
    : m_screens(screens)
    , m_windows(windows) {
    setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
             Qt::NoDropShadowWindowHint);
    setTitle(QStringLiteral("Orv"));
    // An alpha channel always: the window cannot be made again when a
    // compositing manager starts or stops, so the content decides.
    QSurfaceFormat surface = format();
    surface.setAlphaBufferSize(8);
    setFormat(surface);
    setColor(Qt::transparent);
    setResizeMode(QQuickView::SizeRootObjectToView);
    resize(size.toSize());

    engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    if (prepareEngine)
        prepareEngine(*engine());
    QVariantMap initial = properties;
    initial.insert(QStringLiteral("translucent"), false);
    setInitialProperties(initial);
    setSource(content);
    if (QQuickItem* root = rootObject()) {
        QQmlProperty(root, QStringLiteral("panelHeight"))
            .connectNotifySignal(this, SLOT(updateShape()));
        if (root->metaObject()->indexOfSignal("dismissRequested()") >= 0)
            connect(root, SIGNAL(dismissRequested()), this, SIGNAL(dismissRequested()));
    }
    connect(this, &PanelWindow::dismissRequested, this, [this] {
        if (m_listener)
            m_listener->panelDismissRequested();
    });
    create(); // the X window exists from the start, hidden
    collectGarbageWhileHidden(*this);

    connect(this, &QWindow::activeChanged, this, &PanelWindow::noticeActiveChange);
    connect(this, &QWindow::widthChanged, this, &PanelWindow::updateShape);
    // Qt puts the shape on the server in device pixels once, as it is set: a
    // screen of another scale, or a change of this one's, needs it again, or
    // a shape of the card's height at the old scale would cut the card or
    // show the window's empty pixels below it.
    connect(this, &QWindow::screenChanged, this, &PanelWindow::followScreen);
    followScreen(screen());
    connect(this, &QWindow::xChanged, this, &PanelWindow::noticeMove);
    connect(this, &QWindow::yChanged, this, &PanelWindow::noticeMove);
    m_moveEndPoll.setInterval(moveEndPollMs);
    connect(&m_moveEndPoll, &QTimer::timeout, this, &PanelWindow::watchMoveEnd);
    updateShape();
}

PanelWindow::~PanelWindow() = default;

QUrl PanelWindow::placeholderContent() {
    return QUrl(QStringLiteral("qrc:/qt/qml/Orv/Shell/PanelPlaceholder.qml"));
}

void PanelWindow::setFrame(const QRectF& frame) {
    m_frame = frame;
    const QRect placed = Screens::toQt(frame, m_screens.originInQt()).toRect();
    m_placedAt = placed.topLeft();
    setGeometry(placed);
}

void PanelWindow::makeKeyAndOrderFront(quint32 eventTime) {
    const quintptr self = winId();
    m_keyboardGivenTo.reset();
    m_keyboardLeftOnHide = false;
    // Not the window manager's active window: it can still name one that
    // is gone, while the keyboard is already with the next.
    if (const auto holder = m_windows.keyboardWindow(); holder && *holder != self)
        m_previousWindow = holder;
    if (!isVisible()) {
        if (QQuickItem* root = rootObject())
            root->setProperty("translucent", m_windows.isCompositing());
        // The window manager drops these hints whenever the window is hidden.
        m_windows.prepareFloatingPanel(self);
        show();
    }
    raise();
    m_awaitingKeyboard = true;
    m_activeBeforeShow = m_windows.activeWindow();
    m_windows.activate(self, eventTime);
}

void PanelWindow::noticeActiveChange() {
    if (isActive()) {
        m_awaitingKeyboard = false;
        return;
    }
    if (!isVisible() || !m_listener)
        return;
    if (m_awaitingKeyboard) {
        // Qt reports a loss of the keyboard a while after it happened: one
        // from before this show may arrive before the window manager has
        // acted on the activation. Only a third window taking the keyboard
        // counts then. A busy window manager can still be handling the hide
        // before this show: it named the panel itself active then, and what
        // it names next (none, the window the hide gave the keyboard back
        // to, or one it picked) is that hide's doing, not a third window's:
        // counted, it would hide the panel again after a quick hide and show.
        const quintptr self = winId();
        const auto active = m_windows.activeWindow();
        if (active && *active == self) {
            m_awaitingKeyboard = false;
            return;
        }
        if (!active || active == m_activeBeforeShow || m_activeBeforeShow == self)
            return;
    }
    m_listener->panelResignedKey();
}

void PanelWindow::orderOut() {
    const auto active = m_windows.activeWindow();
    // The window manager names the active window only once it has seen the
    // keyboard arrive, so on a busy machine the panel can have it while the
    // window before is still named.
    const bool hadKeyboard = !active || *active == winId() || m_windows.hasKeyboard(winId());
    hide();
    m_moveEndPoll.stop();
    m_userMoving = false;
    m_keyboardGivenTo.reset();
    m_keyboardLeftOnHide = hadKeyboard;
    if (hadKeyboard && m_previousWindow) {
        m_windows.activate(*m_previousWindow, 0);
        m_keyboardGivenTo = m_previousWindow;
    }
    m_previousWindow.reset();
}

void PanelWindow::leaveKeyboardToActivatedWindow() {
    m_previousWindow.reset();
}

bool PanelWindow::keyboardIsBack() const {
    if (m_keyboardGivenTo)
        return m_windows.hasKeyboard(*m_keyboardGivenTo);
    if (!m_keyboardLeftOnHide)
        return true;
    // Given to none (no window had the keyboard when the panel showed): back
    // once the window manager has handed it to another window.
    const auto holder = m_windows.keyboardWindow();
    return holder && *holder != winId();
}

bool PanelWindow::applicationHasKeyWindow() const {
    const QWindow* focus = QGuiApplication::focusWindow();
    return focus && focus != this;
}

void PanelWindow::beginDrag(QPointF pointer) {
    m_dragStartPointer = pointer;
    m_dragStartFrame = m_frame;
    // The release must come here even when the pointer left the window.
    setMouseGrabEnabled(true);
}

void PanelWindow::continueDrag(QPointF pointer) {
    if (!m_dragStartPointer || !m_listener)
        return;
    const QPointF moved = pointer - *m_dragStartPointer;
    // Qt's y grows downwards, the panel's frame upwards.
    m_listener->panelDragged(m_dragStartFrame.translated(moved.x(), -moved.y()));
}

void PanelWindow::endDrag(std::optional<QPointF> pointer) {
    if (!m_dragStartPointer)
        return;
    if (pointer)
        continueDrag(*pointer);
    m_dragStartPointer.reset();
    setMouseGrabEnabled(false);
    if (m_listener)
        m_listener->panelDragEnded();
}

void PanelWindow::showGuides(const ScreenDescription& screen, std::optional<double> verticalX,
                             std::optional<double> horizontalY) {
    const QPointF origin = m_screens.originInQt();
    const QRectF visible = Screens::toQt(screen.visibleFrame, origin);
    QColor accent = QGuiApplication::palette().color(QPalette::Highlight);
    accent.setAlphaF(0.8f);
    const auto place = [&](std::unique_ptr<GuideLineWindow>& line, std::optional<QRect> rect) {
        if (!rect) {
            if (line)
                line->hide();
            return;
        }
        if (!line)
            line = std::make_unique<GuideLineWindow>();
        line->setColor(accent);
        line->setGeometry(*rect);
        if (!line->isVisible()) {
            m_windows.prepareFloatingPanel(line->winId());
            line->show();
        }
    };
    // 1 point wide, centred on the guide's coordinate.
    place(m_verticalGuide, verticalX
                               ? std::optional(QRect(int(std::floor(origin.x() + *verticalX - 0.5)),
                                                     int(visible.y()), 1, int(visible.height())))
                               : std::nullopt);
    place(m_horizontalGuide,
          horizontalY ? std::optional(QRect(int(visible.x()),
                                            int(std::floor(origin.y() - *horizontalY - 0.5)),
                                            int(visible.width()), 1))
                      : std::nullopt);
    raise(); // the lines lie just below the panel
}

void PanelWindow::hideGuides() {
    if (m_verticalGuide)
        m_verticalGuide->hide();
    if (m_horizontalGuide)
        m_horizontalGuide->hide();
}

void PanelWindow::updateShape() {
    const QQuickItem* root = rootObject();
    const double panelHeight = root ? root->property("panelHeight").toDouble() : double(height());
    const QSize shape(width(), std::max(1, int(std::ceil(panelHeight))));
    QRegion region;
    for (const QRect& band : PanelGeometry::roundedRectBands(shape, cornerRadius))
        region += band;
    setMask(region);
}

void PanelWindow::followScreen(QScreen* screen) {
    disconnect(m_screenGeometry);
    // A change of scale changes the screen's geometry in logical pixels.
    if (screen)
        m_screenGeometry =
            connect(screen, &QScreen::geometryChanged, this, &PanelWindow::updateShape);
    updateShape();
}

void PanelWindow::noticeMove() {
    if (position() == m_placedAt)
        return; // our own placement arriving
    // Someone else moved the window: the user (an Alt-drag holds a button)
    // or the window manager on its own. Follow it either way.
    m_frame = Screens::fromQt(QRectF(geometry()), m_screens.originInQt());
    m_placedAt = position();
    if (isVisible() && (m_userMoving || m_windows.isPointerButtonDown())) {
        m_userMoving = true;
        m_moveEndPoll.start();
    }
}

void PanelWindow::watchMoveEnd() {
    if (m_windows.isPointerButtonDown())
        return;
    m_moveEndPoll.stop();
    m_userMoving = false;
    if (isVisible() && m_listener)
        m_listener->panelMoveEnded();
}

} // namespace Orv
