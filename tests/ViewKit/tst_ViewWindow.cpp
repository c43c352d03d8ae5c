// SPDX-License-Identifier: GPL-3.0-or-later
#include "OrvTest.h"
#include "ViewKit/ViewWindow.h"

#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTemporaryDir>

using Orv::collectGarbageWhileHidden;

namespace {

// A view whose root made an object the script engine owns, then let go of
// it: only a collection of the engine's garbage deletes it.
struct GarbageView {
    QTemporaryDir folder;
    QQuickView view;
    QPointer<QObject> garbage;

    bool load() {
        QFile file(folder.filePath(u"Garbage.qml"_qs));
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write("import QtQuick\n"
                   "Item {\n"
                   "    property QtObject held: made.createObject(null)\n"
                   "    Component { id: made; QtObject {} }\n"
                   "}\n");
        file.close();
        view.setSource(QUrl::fromLocalFile(file.fileName()));
        QQuickItem* root = view.rootObject();
        if (!root)
            return false;
        garbage = root->property("held").value<QObject*>();
        root->setProperty("held", QVariant::fromValue<QObject*>(nullptr));
        return !garbage.isNull();
    }
};

} // namespace

class ViewWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The engine's garbage goes once the window is hidden, whether it was
    // never shown or was shown and hidden, and the heap's free pages are
    // given back after it; neither while it shows.
    void garbageIsCollectedWhileTheWindowIsHidden_data() {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("hiddenAgain");
        QTest::newRow("never shown") << false << false;
        QTest::newRow("shown, then hidden") << true << true;
        QTest::newRow("showing") << true << false;
    }
    void garbageIsCollectedWhileTheWindowIsHidden() {
        QFETCH(bool, shown);
        QFETCH(bool, hiddenAgain);
        GarbageView f;
        QVERIFY(f.load());
        if (shown) {
            f.view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        }
        // The heap is released after the collection, never before it.
        int releases = 0;
        bool collectedFirst = true;
        collectGarbageWhileHidden(f.view, [&] {
            collectedFirst = collectedFirst && f.garbage.isNull();
            ++releases;
        });
        if (hiddenAgain)
            f.view.hide();
        if (!shown || hiddenAgain) {
            QTRY_VERIFY(f.garbage.isNull());
            QTRY_COMPARE(releases, 1);
            QVERIFY(collectedFirst);
            return;
        }
        // What the turns queued so far runs, the window still showing.
        for (int turn = 0; turn < 10; ++turn)
            QCoreApplication::processEvents();
        QVERIFY(!f.garbage.isNull());
        QCOMPARE(releases, 0);
        // And once the window is hidden, it goes.
        f.view.hide();
        QTRY_VERIFY(f.garbage.isNull());
        QTRY_COMPARE(releases, 1);
        QVERIFY(collectedFirst);
    }
};

ORV_GUI_TEST_MAIN(ViewWindowTest)
#include "tst_ViewWindow.moc"
