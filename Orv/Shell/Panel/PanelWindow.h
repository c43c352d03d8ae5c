// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Shell/Panel/GuideLineWindow.h"
#include "Shell/Panel/PanelSurface.h"

#include <QPoint>
#include <QQuickView>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace Orv {

class Screens;
class SearchModel;
class WindowSystem;

/// The launcher panel's window: one frameless Qt Quick window above other
/// windows, on every desktop and off the task bar and pager. It is made once,
/// hidden, and only ever shown and hidden.
///
/// The window has the panel's full size, but the drawn panel hangs from its
/// top and is as tall as its content says (the root item's `panelHeight`):
/// the window is shaped to that rounded rectangle, so clicks below it reach
/// the windows underneath. It is drawn translucent only while a compositing
/// manager runs (the root item's `translucent`), opaque under the shape
/// otherwise, so no black corners show.
///
/// Showing hands it the keyboard with the time of the user's key press;
/// hiding gives the keyboard back to the window that had it. A move the
/// user makes through the window manager is reported when the pointer
/// button is released. Main thread only.
class PanelWindow final : public QQuickView, public PanelSurface {
    Q_OBJECT
public:
    /// The corner radius of the drawn panel, in points; the views read it
    /// as `PanelMetrics.cornerRadius`.
    static constexpr int cornerRadius = 14;

    /// A hidden panel of `size` showing `content`, a QML component with a
    /// `searchModel` property (set to `model`), a `panelHeight` it reports
    /// and a `translucent` flag it follows. `screens` and `windows` must
    /// outlive the window.
    PanelWindow(SearchModel& model, QSizeF size, Screens& screens, WindowSystem& windows,
                const QUrl& content = placeholderContent());
    /// A hidden panel of `size` showing `content` made with `properties`
    /// (its required ones, such as the launcher's root view's `search`),
    /// with the same `panelHeight` and `translucent` as above. A
    /// `dismissRequested()` signal of the content is passed on as this
    /// window's `dismissRequested` and to the listener. `prepareEngine`, when
    /// given, is called with the window's QML engine before the content
    /// loads (to give it the services its items look up).
    PanelWindow(QSizeF size, Screens& screens, WindowSystem& windows, const QUrl& content,
                const QVariantMap& properties,
                const std::function<void(QQmlEngine&)>& prepareEngine = {});
    ~PanelWindow() override;

    /// The stand-in content until the launcher's root view is hosted.
    static QUrl placeholderContent();

    void setListener(Listener* listener) override { m_listener = listener; }
    bool isVisible() const override { return QQuickView::isVisible(); }
    QRectF frame() const override { return m_frame; }
    void setFrame(const QRectF& frame) override;
    void makeKeyAndOrderFront(quint32 eventTime) override;
    void orderOut() override;
    void leaveKeyboardToActivatedWindow() override;
    bool keyboardIsBack() const override;
    bool applicationHasKeyWindow() const override;
    void showGuides(const ScreenDescription& screen, std::optional<double> verticalX,
                    std::optional<double> horizontalY) override;
    void hideGuides() override;

    /// The drag handle was pressed with the pointer at `pointer` (Qt global
    /// coordinates): the pointer drags the panel until `endDrag`, also
    /// outside the window.
    void beginDrag(QPointF pointer);
    /// The held pointer moved to `pointer`.
    void continueDrag(QPointF pointer);
    /// The button was released at `pointer`, or the drag was taken away
    /// (none).
    void endDrag(std::optional<QPointF> pointer);

    /// The guide line windows (vertical, horizontal); made on the first
    /// snap, then reused. Null before.
    const GuideLineWindow* verticalGuide() const { return m_verticalGuide.get(); }
    const GuideLineWindow* horizontalGuide() const { return m_horizontalGuide.get(); }

Q_SIGNALS:
    /// The content asks for the panel to hide.
    void dismissRequested();

private Q_SLOTS:
    void updateShape();

private:
    void noticeMove();
    void noticeActiveChange();
    void followScreen(QScreen* screen);
    void watchMoveEnd();

    Screens& m_screens;
    WindowSystem& m_windows;
    Listener* m_listener = nullptr;
    QRectF m_frame;
    QPoint m_placedAt; // where the controller last put the window, Qt coordinates
    std::optional<quintptr> m_previousWindow;
    // The window the last hide gave the keyboard back to, and whether that
    // hide took the keyboard from the panel.
    std::optional<quintptr> m_keyboardGivenTo;
    bool m_keyboardLeftOnHide = false;
    // Shown, but Qt has not yet reported the keyboard arriving.
    bool m_awaitingKeyboard = false;
    std::optional<quintptr> m_activeBeforeShow;
    QTimer m_moveEndPoll;
    bool m_userMoving = false;
    std::optional<QPointF> m_dragStartPointer; // Qt coordinates
    QRectF m_dragStartFrame;
    std::unique_ptr<GuideLineWindow> m_verticalGuide;
    std::unique_ptr<GuideLineWindow> m_horizontalGuide;
    // The window's screen telling a change of its geometry or scale.
    QMetaObject::Connection m_screenGeometry;
};

} // namespace Orv
