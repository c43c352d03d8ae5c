// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The launcher window as the screen shows it over a one-colour window that
// fills the screen: where its card ends and whether anything else of the
// window shows. For the tests built with ORV_TEST_WINDOW_PATH, the test
// window program.

#include "OrvProcessSupport.h"
#include "X11TestClient.h"

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QTest>

#include <algorithm>

namespace Orv::Testing {

// The launcher window at `frame` as the screen shows it over a window of
// `under` filling the screen.
struct ShownLauncher {
    // How far down the window shows anything but `under`.
    int windowBottom = 0;
    // How far down its card is drawn: above any black, the window's own
    // empty pixels, which a shape taller than the card lets show.
    int cardBottom = 0;
    // The colour of the card's lowest rows, in the middle.
    QColor lowest;

    static ShownLauncher read(X11TestClient& user, const QRect& frame, const QColor& under) {
        const QByteArray bgrx = user.pixels(frame);
        if (bgrx.size() != qsizetype(frame.width()) * frame.height() * 4)
            return {};
        const QImage image(reinterpret_cast<const uchar*>(bgrx.constData()), frame.width(),
                           frame.height(), QImage::Format_RGB32);
        const auto rowShowsOnlyUnder = [&](int y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) != under.rgb())
                    return false;
            }
            return true;
        };
        const int middle = image.width() / 2;
        const auto blackAt = [&](int y) {
            const QColor colour = image.pixelColor(middle, y);
            return std::max({colour.red(), colour.green(), colour.blue()}) < 10;
        };
        ShownLauncher shown;
        shown.windowBottom = image.height();
        while (shown.windowBottom > 0 && rowShowsOnlyUnder(shown.windowBottom - 1))
            --shown.windowBottom;
        shown.cardBottom = shown.windowBottom;
        while (shown.cardBottom > 0 && blackAt(shown.cardBottom - 1))
            --shown.cardBottom;
        shown.lowest = image.pixelColor(middle, std::max(0, shown.cardBottom - 4));
        return shown;
    }
    // Whether nothing of the window shows below its card, which ends where
    // the window's shape (`shapedHeight` high) does, or `rounding` pixels
    // short of it: at a fractional scale the shape's and the card's edges
    // are rounded to device pixels apart.
    bool onlyTheCard(int shapedHeight, int rounding = 0) const {
        return cardBottom > 0 && windowBottom == cardBottom && cardBottom <= shapedHeight &&
               cardBottom >= shapedHeight - rounding;
    }
    QString describe(int shapedHeight) const {
        return QStringLiteral("the window shows %1 down, its card %2 (its shape %3), the "
                              "card's lowest colour %4")
            .arg(windowBottom)
            .arg(cardBottom)
            .arg(shapedHeight)
            .arg(lowest.name());
    }
};

/// Starts in `backdrop` the test window filling the 1280 × 800 screen in
/// `colour`, and waits until the screen shows it at its bottom.
inline bool showBackdrop(QProcess& backdrop, X11TestClient& user, const QColor& colour) {
    backdrop.start(QStringLiteral(ORV_TEST_WINDOW_PATH),
                   {QStringLiteral("backdrop"), QStringLiteral("Backdrop"),
                    QStringLiteral("--color"), colour.name(), QStringLiteral("--geometry"),
                    QStringLiteral("1280x800+0+0")});
    if (!QTest::qWaitFor([&] { return backdrop.canReadLine(); }, 30000))
        return false;
    return QTest::qWaitFor(
        [&] {
            const QByteArray pixel = user.pixels(QRect(640, 790, 1, 1));
            return pixel.size() >= 3 &&
                   QColor(quint8(pixel[2]), quint8(pixel[1]), quint8(pixel[0])) == colour;
        },
        30000);
}

/// The part of `frame` over the inside of the backdrop: the window
/// manager's border lines round it, a pixel at the screen's edges, are not
/// its colour.
inline QRect insideBackdrop(const QRect& frame) {
    return frame.intersected(QRect(1, 1, 1278, 798));
}

} // namespace Orv::Testing
