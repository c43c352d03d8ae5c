// SPDX-License-Identifier: GPL-3.0-or-later
// Emptying the trash where no file manager answers on the (private) session
// bus: Orv's own confirmation window asks, and only its yes deletes.

#include "OrvTest.h"
#include "Platform/fake/FakeColorSchemePreference.h"
#include "Platform/fake/FakeQuittableApplications.h"
#include "Platform/linux/LinuxSystemControl.h"
#include "PrivateSessionBus.h"
#include "Shell/Confirmation/ConfirmationWindow.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPalette>
#include <QQuickItem>
#include <QScopeGuard>
#include <QtQml/qqmlextensionplugin.h>

// Each test row fills a trash folder with two entries, starts emptying it through a
// LinuxSystemControl whose confirmation hook is the real window, and waits for that window to
// appear among the application's windows. The row then answers by mouse or key, waits for the
// coroutine to end, and counts what is left on disk. One test covers the ways of answering, the
// other compares the focused button's colour in a grabbed picture with the palette's highlight.
// The import links in the static QML plugin.
Q_IMPORT_QML_PLUGIN(Orv_ShellPlugin)

using namespace Orv;
using namespace Qt::StringLiterals;

namespace {

// The window is made behind the hook and no pointer comes back, so it is looked up among the
// top-level windows. Hidden ones are skipped, so null means that no question is on screen, even if
// a window object still exists.
ConfirmationWindow* shownConfirmation() {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (auto* confirmation = qobject_cast<ConfirmationWindow*>(window);
            confirmation && confirmation->isVisible())
            return confirmation;
    }
    return nullptr;
}

// findChild() searches only below the object it is called on, so the root's own name is compared
// first. An unknown name gives null, which the callers do not check for.
QQuickItem* item(ConfirmationWindow* window, const QString& name) {
    return window->rootObject()->objectName() == name
               ? window->rootObject()
               : window->rootObject()->findChild<QQuickItem*>(name);
}

// Empties the trash through `control`, setting `ended` once it has.
QCoro::Task<> emptyTrash(LinuxSystemControl& control, bool& ended) {
    // Both parameters are references kept across the suspension, so the control and the flag must
    // live until the coroutine ends.
    QCoro::Task<> running = control.emptyTrash();
    co_await running;
    ended = true;
}

} // namespace

// QtTest runs init() and cleanup() around every data row, so no row sees the files or windows
// answers of another.
class ConfirmationWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        m_bus = std::make_unique<Testing::PrivateSessionBus>();
        QVERIFY(m_bus->isValid());
        m_control = std::make_unique<LinuxSystemControl>(m_bus->connect(), m_bus->connect(),
                                                         m_colorScheme, m_applications);
        m_control->setEmptyTrashConfirmation(&ConfirmationWindow::askToEmptyTrash);
        m_trash = QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath(u"Trash"_s);
        // This removes the whole Trash folder under XDG_DATA_HOME, leftovers of an earlier row
        // included, so that variable must name a folder belonging to the test.
        QDir(m_trash).removeRecursively();
        QVERIFY(QDir().mkpath(m_trash + u"/files"_s));
        QVERIFY(QDir().mkpath(m_trash + u"/info"_s));
        // A trashed file is a pair: files/a.txt goes with info/a.txt.trashinfo. Two pairs give the
        // "2 items" the question is expected to name.
        for (const QString& name : {u"a.txt"_s, u"b.txt"_s}) {
            QFile file(m_trash + u"/files/"_s + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QFile info(m_trash + u"/info/"_s + name + u".trashinfo"_s);
            QVERIFY(info.open(QIODevice::WriteOnly));
        }
    }
    void cleanup() {
        // The control holds connections made from the bus, so it goes first.
        m_control.reset();
        m_bus.reset();
    }

    // How the window is answered: a click on either button, or a key
    // (Cancel has the focus, so Return cancels too).
    void theWindowAsksAndOnlyItsYesDeletes_data() {
        QTest::addColumn<QString>("button");
        // The key counts only where the button name is empty; Key_unknown merely fills the column
        // in the click rows.
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<int>("left");
        QTest::newRow("Cancel") << u"orv.confirmation.cancel"_s << Qt::Key_unknown << 2;
        QTest::newRow("Return on Cancel") << QString() << Qt::Key_Return << 2;
        QTest::newRow("Escape") << QString() << Qt::Key_Escape << 2;
        QTest::newRow("Empty Trash") << u"orv.confirmation.confirm"_s << Qt::Key_unknown << 0;
    }
    void theWindowAsksAndOnlyItsYesDeletes() {
        QFETCH(QString, button);
        QFETCH(Qt::Key, key);
        QFETCH(int, left);
        bool done = false;
        // The task is held while the event loop, run by the QTRY macros, shows the window and
        // carries the answer back.
        const QCoro::Task<> emptying = emptyTrash(*m_control, done);

        QTRY_VERIFY(shownConfirmation());
        ConfirmationWindow* window = shownConfirmation();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(item(window, u"orv.confirmation.question"_s)->property("text").toString(),
                 u"Permanently delete 2 items in the Trash?"_s);
        QQuickItem* cancel = item(window, u"orv.confirmation.cancel"_s);
        QCOMPARE(cancel->property("text").toString(), u"Cancel"_s);
        QCOMPARE(item(window, u"orv.confirmation.confirm"_s)->property("text").toString(),
                 u"Empty Trash"_s);
        QVERIFY(cancel->hasActiveFocus());
        // Nothing may be deleted while the question is still open.
        QCOMPARE(QDir(m_trash + u"/files"_s).entryList(QDir::Files).size(), 2);

        if (!button.isEmpty()) {
            QQuickItem* pressed = item(window, button);
            // The click needs window coordinates, so the button's centre is mapped from its own:
            // in an 80 by 30 button, (40, 15) plus the button's place in the scene.
            QTest::mouseClick(
                window, Qt::LeftButton, {},
                pressed->mapToScene(QPointF(pressed->width() / 2, pressed->height() / 2))
                    .toPoint());
        } else {
            QTest::keyClick(window, key);
        }
        // The files are counted only after the coroutine has ended; earlier, a count of 2 could
        // just mean that deletion had not happened yet.
        QTRY_VERIFY(done);
        QVERIFY(!shownConfirmation());
        QCOMPARE(QDir(m_trash + u"/files"_s).entryList(QDir::Files).size(), left);
        QCOMPARE(QDir(m_trash + u"/info"_s).entryList(QDir::Files).size(), left);
    }

    // Return presses the button with the keyboard focus, and that one is
    // drawn filled with the highlight colour, the other not: Cancel at
    // first, "Empty Trash" once Tab moved there. In light and in dark.
    void theButtonReturnPressesLooksLikeTheDefault_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("tabs");
        QTest::addColumn<int>("left");
        QTest::newRow("light, Cancel") << false << 0 << 2;
        QTest::newRow("light, Tab to Empty Trash") << false << 1 << 0;
        QTest::newRow("dark, Cancel") << true << 0 << 2;
        QTest::newRow("dark, Tab to Empty Trash") << true << 1 << 0;
    }
    void theButtonReturnPressesLooksLikeTheDefault() {
        QFETCH(bool, dark);
        QFETCH(int, tabs);
        QFETCH(int, left);
        const QPalette before = QGuiApplication::palette();
        // The palette belongs to the whole application, and a failing check returns early, so a
        // guard puts it back on every way out.
        const auto restore = qScopeGuard([&] { QGuiApplication::setPalette(before); });
        if (dark) {
            QPalette night(QColor(0x3a, 0x3a, 0x3c), QColor(0x1e, 0x1e, 0x1e));
            night.setColor(QPalette::Highlight, QColor(0x35, 0x84, 0xe4));
            night.setColor(QPalette::HighlightedText, Qt::white);
            // Set before the window is asked for, so that it is dark from its first frame.
            QGuiApplication::setPalette(night);
        }
        bool done = false;
        const QCoro::Task<> emptying = emptyTrash(*m_control, done);
        QTRY_VERIFY(shownConfirmation());
        ConfirmationWindow* window = shownConfirmation();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        for (int tab = 0; tab < tabs; ++tab)
            QTest::keyClick(window, Qt::Key_Tab);

        QQuickItem* cancel = item(window, u"orv.confirmation.cancel"_s);
        QQuickItem* confirm = item(window, u"orv.confirmation.confirm"_s);
        QQuickItem* chosen = tabs == 0 ? cancel : confirm;
        QQuickItem* other = tabs == 0 ? confirm : cancel;
        QVERIFY(chosen->hasActiveFocus());
        const QImage picture = window->grabWindow();
        QVERIFY(!picture.isNull());
        // A point of each button's face, left of its title.
        const auto face = [&picture, window](QQuickItem* button) {
            // Six units from the left edge at mid-height. The grabbed picture is in device pixels,
            // so at a ratio of 2 the scene point (106, 40) is read at pixel (212, 80).
            const QPointF point = button->mapToScene(QPointF(6, button->height() / 2));
            const qreal ratio = window->effectiveDevicePixelRatio();
            return picture.pixelColor((point * ratio).toPoint());
        };
        // Read from the palette in force, so the same check serves both the light and the dark
        // rows.
        const QColor highlight =
            QGuiApplication::palette().color(QPalette::Active, QPalette::Highlight);
        // Pictures are saved only when the variable names a folder; the dark row with one Tab
        // gives confirmation-dark-1.png.
        if (const QString folder = qEnvironmentVariable("ORV_SAVE_SCREENSHOTS"); !folder.isEmpty())
            picture.save(folder + u"/confirmation-"_s + (dark ? u"dark"_s : u"light"_s) + u"-"_s +
                         QString::number(tabs) + u".png"_s);
        QCOMPARE(face(chosen).rgb(), highlight.rgb());
        QVERIFY(face(other).rgb() != highlight.rgb());

        // Return ties the look to the effect: with no Tab it cancels and 2 files stay, with one
        // Tab it confirms and 0 stay.
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY(done);
        QCOMPARE(QDir(m_trash + u"/files"_s).entryList(QDir::Files).size(), left);
    }

private:
    // Members are destroyed in reverse order, so the bus and both fakes outlast the control
    // declared after them.
    std::unique_ptr<Testing::PrivateSessionBus> m_bus;
    FakeColorSchemePreference m_colorScheme;
    FakeQuittableApplications m_applications;
    std::unique_ptr<LinuxSystemControl> m_control;
    QString m_trash;
};

ORV_GUI_TEST_MAIN(ConfirmationWindowTest)
#include "tst_ConfirmationWindow.moc"
