// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Shell/Panel/PanelSurface.h"

#include <QList>

namespace Orv::Testing {

/// A panel window for controller tests: keeps its frame and visibility,
/// records the times it was given the keyboard with, and reports what the
/// test makes happen (the user's moves, the loss of the keyboard).
class FakePanelSurface final : public PanelSurface {
public:
    void setListener(Listener* listener) override { m_listener = listener; }
    bool isVisible() const override { return m_visible; }
    QRectF frame() const override { return m_frame; }
    void setFrame(const QRectF& frame) override { m_frame = frame; }
    void makeKeyAndOrderFront(quint32 eventTime) override {
        m_visible = true;
        activations.append(eventTime);
    }
    void orderOut() override { m_visible = false; }
    void leaveKeyboardToActivatedWindow() override { ++keyboardsLeft; }
    bool keyboardIsBack() const override { return keyboardBack; }
    bool applicationHasKeyWindow() const override { return otherWindowIsKey; }
    void showGuides(const ScreenDescription& screen, std::optional<double> verticalX,
                    std::optional<double> horizontalY) override {
        guides = Guides{screen, verticalX, horizontalY};
    }
    void hideGuides() override { guides.reset(); }

    /// The user drags the panel by its handle towards `frame`.
    void userDrags(const QRectF& frame) {
        if (m_listener)
            m_listener->panelDragged(frame);
    }
    /// The user releases the button that dragged the panel.
    void userReleases() {
        if (m_listener)
            m_listener->panelDragEnded();
    }
    /// The content asks to be hidden (Escape at the root).
    void contentAsksToHide() {
        if (m_listener)
            m_listener->panelDismissRequested();
    }

    /// The guides on show.
    struct Guides {
        ScreenDescription screen;
        std::optional<double> verticalX;
        std::optional<double> horizontalY;
        friend bool operator==(const Guides&, const Guides&) = default;
    };
    std::optional<Guides> guides;

    /// The user drags the panel to `frame` through the window manager.
    void userMoves(const QRectF& frame) {
        m_frame = frame;
        if (m_listener)
            m_listener->panelMoveEnded();
    }
    /// Another window takes the keyboard.
    void loseKeyboard() {
        if (m_listener)
            m_listener->panelResignedKey();
    }

    /// The event times of every show, in order.
    QList<quint32> activations;
    /// Another window of the application has the keyboard.
    bool otherWindowIsKey = false;
    /// The window the last hide gave the keyboard back to has it.
    bool keyboardBack = true;
    /// How often another window's activation was announced to the panel.
    int keyboardsLeft = 0;

private:
    Listener* m_listener = nullptr;
    QRectF m_frame;
    bool m_visible = false;
};

} // namespace Orv::Testing
