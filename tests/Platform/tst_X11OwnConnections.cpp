// SPDX-License-Identifier: GPL-3.0-or-later
// The screen grab and the background pixmaps each talk to the server over a
// connection of their own. The program makes both as it starts, and most
// runs never dim the screen: the connection comes with the first use, once.
#include "OrvTest.h"
#include "Platform/linux/X11BackgroundPixmaps.h"
#include "Platform/linux/X11ScreenGrab.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <functional>
#include <memory>

using namespace Orv;

namespace {

// The sockets this process holds open (its X connections among them).
int openSockets() {
    int sockets = 0;
    const QDir folder(QStringLiteral("/proc/self/fd"));
    for (const QString& entry : folder.entryList(QDir::Files | QDir::System)) {
        if (QFile::symLinkTarget(folder.filePath(entry)).contains(QLatin1String("socket:")))
            ++sockets;
    }
    return sockets;
}

// One of the two, made and then used; a use says whether it worked.
struct OwnConnectionUser {
    std::function<std::shared_ptr<void>()> make;
    std::function<bool(void*)> use;
};

} // namespace

Q_DECLARE_METATYPE(OwnConnectionUser)

class X11OwnConnectionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(qGuiApp->nativeInterface<QNativeInterface::QX11Application>(),
                 "needs the X11 display of scripts/test.sh");
    }

    void connectsAtFirstUse_data() {
        QTest::addColumn<OwnConnectionUser>("user");
        QTest::newRow("screen grab") << OwnConnectionUser{
            [] { return std::make_shared<X11ScreenGrab>(); },
            [](void* grab) {
                const QImage picture = static_cast<X11ScreenGrab*>(grab)->grab(QRect(0, 0, 16, 8));
                return picture.size() == QSize(16, 8);
            }};
        QTest::newRow("background pixmaps")
            << OwnConnectionUser{[] { return std::make_shared<X11BackgroundPixmaps>(); },
                                 [](void* pixmaps) {
                                     QImage picture(16, 8, QImage::Format_RGB32);
                                     picture.fill(Qt::darkGray);
                                     return static_cast<X11BackgroundPixmaps*>(pixmaps)->upload(
                                                picture) != BackgroundPixmaps::none;
                                 }};
    }
    void connectsAtFirstUse() {
        QFETCH(OwnConnectionUser, user);
        const int before = openSockets();
        const std::shared_ptr<void> made = user.make();
        QCOMPARE(openSockets(), before);

        QVERIFY(user.use(made.get()));
        QCOMPARE(openSockets(), before + 1);
        // Later uses keep the one connection.
        QVERIFY(user.use(made.get()));
        QCOMPARE(openSockets(), before + 1);
    }

    // Made and dropped unused, neither leaves anything behind.
    void unusedEndsCleanly() {
        const int before = openSockets();
        { const X11ScreenGrab grab; }
        { const X11BackgroundPixmaps pixmaps; }
        QCOMPARE(openSockets(), before);
    }
};

ORV_GUI_TEST_MAIN(X11OwnConnectionsTest)
#include "tst_X11OwnConnections.moc"
