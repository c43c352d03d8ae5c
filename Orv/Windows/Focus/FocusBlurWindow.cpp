// SPDX-License-Identifier: GPL-3.0-or-later
#include "Windows/Focus/FocusBlurWindow.h"

#include <QBackingStore>
#include <QEvent>
#include <QPainter>
#include <QRegion>

namespace Orv {

FocusBlurWindow::FocusBlurWindow(bool translucent, BackgroundPixmaps& pixmaps)
    : m_translucent(translucent)
    , m_pixmaps(pixmaps) {
    setSurfaceType(QSurface::RasterSurface);
    // Unmanaged: a window manager's frame around it would take the clicks
    // its empty input shape lets through (openbox frames every client). The
    // manager then never stacks it: a window it raises stays below it until
    // the overlay is restacked (`WindowSystem::stackOverlay`).
    setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
             Qt::WindowTransparentForInput | Qt::NoDropShadowWindowHint |
             Qt::BypassWindowManagerHint);
    if (translucent) {
        QSurfaceFormat format = this->format();
        format.setAlphaBufferSize(8);
        setFormat(format);
    }
}

FocusBlurWindow::~FocusBlurWindow() {
    // The window's own reference to it goes with the window.
    if (m_background != BackgroundPixmaps::none)
        m_pixmaps.release(m_background);
}

void FocusBlurWindow::setLooks(const FocusLooks& looks) {
    if (looks == m_looks)
        return;
    m_looks = looks;
    // A shown picture has its looks painted in; a new one is composed for them.
    if (m_picture.isNull())
        requestPaint();
}

QImage FocusBlurWindow::setPicture(QImage picture, BackgroundPixmaps::Pixmap pixmap) {
    QImage before = std::exchange(m_picture, std::move(picture));
    const BackgroundPixmaps::Pixmap shown = std::exchange(m_background, pixmap);
    if (pixmap != BackgroundPixmaps::none || shown != BackgroundPixmaps::none) {
        m_backgroundWaits = m_movingIn;
        if (!m_movingIn)
            m_pixmaps.setBackground(winId(), pixmap);
    }
    if (shown != BackgroundPixmaps::none)
        m_pixmaps.release(shown);
    if (pixmap != BackgroundPixmaps::none)
        m_backingStore.reset(); // the server paints it from now on
    else
        requestPaint();
    return before;
}

void FocusBlurWindow::hideUntilNextPicture() {
    park();
    m_backgroundWaits = false;
    // The pixmap itself is kept until the next picture replaces it.
    if (m_background != BackgroundPixmaps::none)
        m_pixmaps.setBackground(winId(), BackgroundPixmaps::none);
}

QImage FocusBlurWindow::setAside() {
    // Parked first: dropping its background then repaints nothing on a screen.
    hideUntilNextPicture();
    if (m_background != BackgroundPixmaps::none)
        m_pixmaps.release(std::exchange(m_background, BackgroundPixmaps::none));
    return takePicture();
}

void FocusBlurWindow::setArea(const QRect& area) {
    m_area = area;
    if (!m_parked)
        setGeometry(area);
}

void FocusBlurWindow::park() {
    m_parked = true;
    m_movingIn = false;
    // Above and left of the origin: off every screen whatever the layout.
    setGeometry(QRect(QPoint(-m_area.width() - 64, -m_area.height() - 64), m_area.size()));
    if (!isVisible())
        show();
}

void FocusBlurWindow::bringIn() {
    if (std::exchange(m_parked, false)) {
        // Mapped long ago: other windows may have come above it since.
        raise();
        // Qt may answer the server's word of the move with a round trip
        // (unless it takes the word as it stands): until it has handled it,
        // the window shows no background, so that the server is not painting
        // the whole screen when that round trip comes.
        m_movingIn = geometry() != m_area;
        setGeometry(m_area);
    }
    if (!isVisible())
        show();
}

void FocusBlurWindow::setHole(const QRect& hole) {
    if (hole == m_hole)
        return;
    m_hole = hole;
    applyMask();
}

void FocusBlurWindow::resizeEvent(QResizeEvent* event) {
    QWindow::resizeEvent(event);
    applyMask();
}

void FocusBlurWindow::applyMask() {
    const QRect whole(QPoint(0, 0), size());
    // No shape at all rather than one the size of the window.
    setMask(m_hole.intersects(whole) ? QRegion(whole).subtracted(QRegion(m_hole)) : QRegion());
}

bool FocusBlurWindow::event(QEvent* event) {
    if (event->type() == QEvent::UpdateRequest) {
        paint();
        return true;
    }
    // The server reports the window exposed after the move: Qt has handled
    // its word of the move by then (not always as a move event: Qt drops one
    // followed by another, as the park's is by the move back).
    if ((event->type() == QEvent::Expose || event->type() == QEvent::Paint) && m_movingIn) {
        m_movingIn = false;
        if (std::exchange(m_backgroundWaits, false))
            m_pixmaps.setBackground(winId(), m_background);
    }
    return QWindow::event(event);
}

void FocusBlurWindow::exposeEvent(QExposeEvent*) {
    paint();
}

void FocusBlurWindow::requestPaint() {
    if (m_background == BackgroundPixmaps::none)
        requestUpdate();
}

void FocusBlurWindow::paint() {
    // With a background the server paints every expose itself. Qt counts a
    // parked window as exposed once mapped, though nothing of it shows:
    // painting it would fill a screen-sized backing store for nothing.
    if (!isExposed() || m_parked || m_background != BackgroundPixmaps::none)
        return;
    if (!m_backingStore)
        m_backingStore = std::make_unique<QBackingStore>(this);
    const QRect whole(QPoint(0, 0), size());
    if (m_backingStore->size() != whole.size())
        m_backingStore->resize(whole.size());
    m_backingStore->beginPaint(whole);
    {
        QPainter painter(m_backingStore->paintDevice());
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        if (!m_picture.isNull()) {
            // Composed off the main thread: a copy, no blending here.
            painter.drawImage(whole, m_picture);
        } else {
            painter.fillRect(whole, m_translucent ? QColor(Qt::transparent) : QColor(Qt::black));
            paintFocusLooks(painter, whole, m_looks);
        }
    }
    m_backingStore->endPaint();
    m_backingStore->flush(whole);
}

} // namespace Orv
