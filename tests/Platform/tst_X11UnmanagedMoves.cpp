// SPDX-License-Identifier: GPL-3.0-or-later
#include "OrvTest.h"
#include "Platform/linux/QtX11Connection.h"
#include "Platform/linux/X11UnmanagedMoves.h"
#include "Platform/linux/XcbReply.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QRasterWindow>

#include <memory>
#include <xcb/xcb.h>

using namespace Orv;

namespace {

// The server's word of each move or resize of `window` as Qt goes on to
// handle it: whether it reads as sent by a client, whose position Qt takes
// as it stands (an earlier installed filter runs after a later one).
class MoveWords final : public QAbstractNativeEventFilter {
public:
    explicit MoveWords(quint32 window)
        : m_window(window) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~MoveWords() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const auto* configured = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
        if ((event->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY &&
            configured->window == m_window && configured->event == m_window)
            (event->response_type & 0x80 ? takenAsTheyStand : lookedUp) += 1;
        return false;
    }
    int takenAsTheyStand = 0;
    int lookedUp = 0;

private:
    quint32 m_window;
};

// Where the server has `window`'s top-left corner on the root.
QPoint placeOnTheRoot(quint32 window) {
    const QtX11Connection qt = QtX11Connection::current();
    const auto reply = xcbReplyOrNone(
        qt.connection, xcb_translate_coordinates(qt.connection, window, qt.root, 0, 0),
        &xcb_translate_coordinates_reply);
    return reply ? QPoint(reply->dst_x, reply->dst_y) : QPoint(-1, -1);
}

} // namespace

class X11UnmanagedMovesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(qGuiApp->nativeInterface<QNativeInterface::QX11Application>(),
                 "needs the X11 display of scripts/test.sh");
    }

    // An unmanaged window's moves, on and off every screen as focus mode's
    // overlays are parked, reach Qt as positions it takes as they stand, and
    // Qt's place of the window is the server's; a managed window's word,
    // relative to its frame, is left for Qt to look up.
    void unmanagedMovesAreTakenAsTheyStand_data() {
        QTest::addColumn<bool>("unmanaged");
        QTest::newRow("unmanaged") << true;
        QTest::newRow("framed by the window manager") << false;
    }
    void unmanagedMovesAreTakenAsTheyStand() {
        QFETCH(bool, unmanaged);
        QRasterWindow window;
        if (unmanaged)
            window.setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
        window.setGeometry(100, 100, 300, 200);
        window.create();
        MoveWords words(quint32(window.winId()));
        const X11UnmanagedMoves moves;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QList<QRect> places =
            unmanaged ? QList<QRect>{{400, 300, 300, 200}, {-364, -264, 300, 200}, {0, 0, 320, 240}}
                      : QList<QRect>{{400, 300, 300, 200}, {200, 150, 320, 240}};
        for (const QRect& place : places) {
            const int wordsBefore = words.takenAsTheyStand + words.lookedUp;
            window.setGeometry(place);
            QTRY_VERIFY(words.takenAsTheyStand + words.lookedUp > wordsBefore);
            QCOMPARE(window.geometry(), place);
            QCOMPARE(window.position(), placeOnTheRoot(quint32(window.winId())));
        }
        // A window manager sends words of its own as well, which Qt takes as
        // they stand anyway; the server's own, of a framed window, are looked up.
        QVERIFY(words.takenAsTheyStand > 0);
        if (unmanaged)
            QCOMPARE(words.lookedUp, 0);
        else
            QTRY_VERIFY(words.lookedUp > 0);
    }
};

ORV_GUI_TEST_MAIN(X11UnmanagedMovesTest)
#include "tst_X11UnmanagedMoves.moc"
