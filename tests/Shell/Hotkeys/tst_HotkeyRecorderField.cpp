// SPDX-License-Identifier: GPL-3.0-or-later
#include "OrvTest.h"
#include "Platform/fake/FakeHotkeyGrabber.h"
#include "Platform/fake/FakeKeyboardLayout.h"
#include "Shell/Hotkeys/HotkeyEventHandler.h"
#include "Shell/Hotkeys/HotkeyManager.h"
#include "Shell/Hotkeys/HotkeySuspender.h"
#include "Shell/Hotkeys/KeyComboTranslator.h"

#include <QKeyEvent>
#include <QMetaMethod>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

// Drives the hot-key recorder field the way a user would, with clicks and key events sent to a
// real window, and reads the result back from its QML properties. For each test init() loads a
// harness scene with the field in it, and cleanup() takes it down. A click on the capsule starts
// recording; the keys that follow are recorded, cancel the recording, or pass on to the window,
// where the harness lists them in passedKeys. One test links the field to a HotkeyManager to check
// that recording suspends the grabs, and a table feeds key events straight to the translator.
Q_IMPORT_QML_PLUGIN(Orv_ShellPlugin)

using namespace Orv;

namespace {

constexpr KeyCombo launcherCombo{49, 0x120000};

// An X11 key event as Qt delivers it, with the lock bits of the X state.
void sendKeyPress(QWindow* window, int key, Qt::KeyboardModifiers modifiers, quint32 scanCode,
                  quint32 xState) {
    // Built by hand because QTest::keyClick has no way to set the native modifiers, which carry
    // the X state here. sendEvent delivers it before returning, so the event can live on the
    // stack.
    QKeyEvent event(QEvent::KeyPress, key, modifiers, scanCode, 0, xState);
    QCoreApplication::sendEvent(window, &event);
}

// The signal `name` of `object`, declared in QML (its C++ signature is QML's).
QMetaMethod signalNamed(const QObject& object, QByteArrayView name) {
    const QMetaObject* type = object.metaObject();
    // methodCount() includes inherited methods, so signals of the base types are found too.
    // Without a match the result is an invalid method, which a QSignalSpy reports through
    // isValid().
    for (int i = 0; i < type->methodCount(); ++i) {
        const QMetaMethod method = type->method(i);
        if (method.methodType() == QMetaMethod::Signal && method.name() == name)
            return method;
    }
    return {};
}

} // namespace

// QtTest runs private slots as tests. noteHeldCombos() is a public slot so that it can be
// connected by name without being run as one.
class HotkeyRecorderFieldTest : public QObject {
    Q_OBJECT
public Q_SLOTS:
    // Called as the field's `combo` changes: what the desktop holds then.
    void noteHeldCombos() { m_heldAtComboChange = m_desktop.registeredCombos(); }

private Q_SLOTS:
    // Runs before each test and before each row of a table, so no recording or combination carries
    // over from one to the next.
    void init() {
        m_layout = FakeKeyboardLayout::usEnglish();
        m_translator = std::make_unique<KeyComboTranslator>(m_layout);
        m_view = std::make_unique<QQuickView>();
        m_view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        // Must come before setSource(): initial properties are applied while the root object is
        // created, so the translator is there from the start.
        m_view->setInitialProperties(
            {{QStringLiteral("translator"), QVariant::fromValue(m_translator.get())}});
        // The harness is read from the source tree, so ORV_SOURCE_DIR must be set. A failed load
        // shows up in the status check below, with the QML errors as its message.
        m_view->setSource(
            QUrl::fromLocalFile(qEnvironmentVariable("ORV_SOURCE_DIR") +
                                QStringLiteral("/tests/Shell/Hotkeys/RecorderHarness.qml")));
        QVERIFY2(m_view->status() == QQuickView::Ready, qPrintable(errors()));
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        m_field = m_view->rootObject()->findChild<QQuickItem*>(QStringLiteral("field"));
        QVERIFY(m_field);
        m_field->setProperty("combo", QVariant::fromValue(launcherCombo));
        // The stored Command bit is shown as Ctrl, so key 49 with mask 0x120000 reads
        // Ctrl+Shift+Space.
        QCOMPARE(label(), QStringLiteral("Ctrl+Shift+Space"));
    }
    void cleanup() {
        // The view goes first because its scene holds a plain pointer to the translator. For a
        // test that has already dropped the view this reset does nothing.
        m_view.reset();
        m_translator.reset();
    }

    // Escape does have a combination, key code 53 with an empty mask, as the table below shows.
    // While recording it must cancel instead, and neither the harness's Escape shortcut nor the
    // window may see it.
    void escapeCancelsAndIsNotPassedOn() {
        clickCapsule();
        QVERIFY(recording());
        QCOMPARE(label(), QStringLiteral("Recording…"));
        QTest::keyClick(m_view.get(), Qt::Key_Escape);
        QVERIFY(!recording());
        QCOMPARE(combo(), launcherCombo);
        QCOMPARE(label(), QStringLiteral("Ctrl+Shift+Space"));
        QCOMPARE(m_view->rootObject()->property("escapeShortcuts").toInt(), 0);
        QVERIFY(passedKeys().isEmpty());
    }

    void keysWithoutModifiersPassThrough() {
        clickCapsule();
        QTest::keyClick(m_view.get(), Qt::Key_A);
        QTest::keyClick(m_view.get(), Qt::Key_Space);
        QTest::keyClick(m_view.get(), Qt::Key_F5);
        // The translator gives a bare letter a combination too, with mask 0, so it is the missing
        // modifier that keeps these keys from being recorded.
        QVERIFY(recording()); // Space did not click the capsule either
        QCOMPARE(combo(), launcherCombo);
        QCOMPARE(passedKeys(), (QVariantList{int(Qt::Key_A), int(Qt::Key_Space), int(Qt::Key_F5)}));
    }

    void shiftWithALetterIsAccepted() {
        clickCapsule();
        QTest::keyClick(m_view.get(), Qt::Key_A, Qt::ShiftModifier);
        QVERIFY(!recording());
        // Key code 0 is the letter A, a valid key, so 0 cannot be used to mean that there is no
        // key.
        QCOMPARE(combo(), (KeyCombo{0, KeyCombo::Shift}));
        QCOMPARE(label(), QStringLiteral("Shift+A"));
        // Shift going down alone reached the window; the combination did not.
        QCOMPARE(passedKeys(), (QVariantList{int(Qt::Key_Shift)}));
    }

    void modifiersMapToTheStoredBits() {
        clickCapsule();
        QTest::keyClick(m_view.get(), Qt::Key_Space, Qt::ControlModifier | Qt::MetaModifier);
        // Qt's Control becomes the stored Command and Qt's Meta the stored Control; the label
        // turns them back into Ctrl and Super.
        QCOMPARE(combo(), (KeyCombo{49, KeyCombo::Command | KeyCombo::Control}));
        QCOMPARE(label(), QStringLiteral("Ctrl+Super+Space"));
    }

    void capsLockIsDroppedFromTheMask() {
        clickCapsule();
        const quint32 lockMask = 0x2; // X's Lock bit: Caps Lock is on
        // With a scan code of 0 the key is found from Qt::Key_A. The lock bit arrives only in the
        // X state and must not show up in the stored mask.
        sendKeyPress(m_view.get(), Qt::Key_A, Qt::ControlModifier, 0, lockMask);
        QVERIFY(!recording());
        QCOMPARE(combo(), (KeyCombo{0, KeyCombo::Command}));
    }

    void secondClickStopsWithoutChange() {
        clickCapsule();
        clickCapsule();
        QVERIFY(!recording());
        QTest::keyClick(m_view.get(), Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(combo(), launcherCombo);
        // Once recording has stopped, even a combination that would have been accepted goes on to
        // the window, the Control press included.
        QCOMPARE(passedKeys(), (QVariantList{int(Qt::Key_Control), int(Qt::Key_K)}));
    }

    void leavingTheScreenStopsRecording() {
        clickCapsule();
        m_field->setVisible(false);
        QVERIFY(!recording());
        QTest::keyClick(m_view.get(), Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(combo(), launcherCombo);

        m_field->setVisible(true);
        clickCapsule();
        // The second way off the screen: the field itself stays visible and its whole window is
        // hidden.
        m_view->hide();
        QVERIFY(!recording());
    }

    // Recording releases Orv's own hot keys, so a press of one reaches the
    // field; they are held again before the new combination is written, so
    // whoever binds it finds them in place.
    void recordingSuspendsTheHotkeys() {
        HotkeyEventHandler handler(m_desktop);
        HotkeyManager manager(handler);
        QCOMPARE(manager.registerHotkey(QStringLiteral("orv.launcher.toggle"), launcherCombo,
                                        [](quint32) {}),
                 std::nullopt);
        HotkeySuspender suspender(manager);
        m_field->setProperty("suspender", QVariant::fromValue(&suspender));
        // Connected by name because comboChanged is generated for a QML property and has no C++
        // member to point to.
        QVERIFY(connect(m_field, SIGNAL(comboChanged()), this, SLOT(noteHeldCombos())));
        QSignalSpy recorded(m_field, signalNamed(*m_field, "comboRecorded"));
        QVERIFY(recorded.isValid());

        clickCapsule();
        QVERIFY(manager.isSuspended());
        QVERIFY(m_desktop.registeredCombos().isEmpty());
        QTest::keyClick(m_view.get(), Qt::Key_Escape);
        // Each way of ending a recording must end the suspension: Escape here, then a second
        // click, hiding the field, a recorded combination and the field's destruction.
        QVERIFY(!manager.isSuspended());
        QCOMPARE(m_desktop.registeredCombos(), QList<KeyCombo>{launcherCombo});

        clickCapsule();
        clickCapsule(); // a second click
        QVERIFY(!manager.isSuspended());
        clickCapsule();
        m_field->setVisible(false); // leaving the screen
        QVERIFY(!manager.isSuspended());
        m_field->setVisible(true);

        clickCapsule();
        QTest::keyClick(m_view.get(), Qt::Key_Space, Qt::ControlModifier);
        QVERIFY(!manager.isSuspended());
        // The slot ran as the combination changed and already saw the launcher's grab, so the
        // suspension had ended before the write.
        QCOMPARE(m_heldAtComboChange, QList<KeyCombo>{launcherCombo});
        QCOMPARE(combo(), (KeyCombo{49, KeyCombo::Command}));
        // Only the accepted combination is announced; the three recordings that were cancelled or
        // stopped gave no signal.
        QCOMPARE(recorded.size(), 1);
        QCOMPARE(recorded.first().first().value<KeyCombo>(), (KeyCombo{49, KeyCombo::Command}));

        // Gone while recording: the suspension goes with it.
        clickCapsule();
        QVERIFY(manager.isSuspended());
        // Destroying the view here also means that the field is gone before the local suspender
        // and manager it was linked to.
        m_view.reset();
        QVERIFY(!manager.isSuspended());
    }

    // Keys go to another window from then on: recording ends.
    void losingTheKeyboardStopsRecording() {
        m_view->requestActivate();
        // The view must really be active first, or there would be no keyboard focus to lose to the
        // other window.
        QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
        clickCapsule();
        QVERIFY(recording());
        QWindow other;
        other.resize(50, 50);
        other.show();
        other.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!recording());
        QCOMPARE(combo(), launcherCombo);
    }

    void noteShowsUnderTheCapsule() {
        auto* note = m_field->findChild<QQuickItem*>(QStringLiteral("orv.hotkeyRecorder.note"));
        QVERIFY(note);
        QVERIFY(!note->isVisible());
        // The text alone makes the note visible at once, but its position is settled later, so the
        // check on y retries.
        m_field->setProperty("trailingNote", QStringLiteral("Already in use"));
        QVERIFY(note->isVisible());
        QCOMPARE(note->property("text").toString(), QStringLiteral("Already in use"));
        const auto* button =
            m_field->findChild<QQuickItem*>(QStringLiteral("orv.hotkeyRecorder.button"));
        // The layout places it on its next polish.
        QTRY_VERIFY(note->y() >= button->y() + button->height());
        QCOMPARE(note->x() + note->width(), m_field->width()); // trailing edge
    }

    void keyPressesToCombos_data() {
        // A row gives the key event and the combination expected from it. A scan code of 0 leaves
        // only the Qt key to go by; otherwise the scan code is an X keycode.
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<quint32>("scanCode");
        QTest::addColumn<int>("keyCode"); // -1: no combination
        QTest::addColumn<quint64>("mask");
        const Qt::KeyboardModifiers none;
        QTest::newRow("letter") << int(Qt::Key_A) << none << 0u << 0 << quint64(0);
        QTest::newRow("Ctrl is Command, Super is Control")
            << int(Qt::Key_A) << (Qt::ControlModifier | Qt::MetaModifier) << 0u << 0
            << quint64(KeyCombo::Command | KeyCombo::Control);
        QTest::newRow("Alt is Option") << int(Qt::Key_F) << Qt::KeyboardModifiers(Qt::AltModifier)
                                       << 0u << 3 << quint64(KeyCombo::Option);
        // Keycode 38 is the place of A on the US layout, so the result is key code 0 although Q
        // was typed.
        QTest::newRow("X keycode names the place: Q typed at A's place (AZERTY)")
            << int(Qt::Key_Q) << Qt::KeyboardModifiers(Qt::ControlModifier) << 38u << 0
            << quint64(KeyCombo::Command);
        // The layout has no keycode 250, so the typed B decides and gives 11.
        QTest::newRow("keycode the layout lacks: what was typed")
            << int(Qt::Key_B) << none << 250u << 11 << quint64(0);
        // The exclamation mark is found on the key that types it with Shift, code 18, and Shift
        // stays in the mask.
        QTest::newRow("shifted symbol")
            << int(Qt::Key_Exclam) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 0u << 18
            << quint64(KeyCombo::Shift);
        // The keypad flag selects the keypad's own key, 0x53, and then leaves the mask, where only
        // Command remains.
        QTest::newRow("keypad: flag dropped from the mask")
            << int(Qt::Key_1) << (Qt::KeypadModifier | Qt::ControlModifier) << 0u << 0x53
            << quint64(KeyCombo::Command);
        QTest::newRow("Escape") << int(Qt::Key_Escape) << none << 9u << 53 << quint64(0);
        // A modifier alone is no combination, even when its keycode is given.
        QTest::newRow("Shift alone")
            << int(Qt::Key_Shift) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 50u << -1
            << quint64(0);
        QTest::newRow("Ctrl pressed while Shift is held")
            << int(Qt::Key_Control) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 0u << -1
            << quint64(0);
        QTest::newRow("Caps Lock") << int(Qt::Key_CapsLock) << none << 66u << -1 << quint64(0);
        QTest::newRow("key with no stored code")
            << int(Qt::Key_Print) << Qt::KeyboardModifiers(Qt::ControlModifier) << 0u << -1
            << quint64(0);
    }
    void keyPressesToCombos() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(quint32, scanCode);
        QFETCH(int, keyCode);
        QFETCH(quint64, mask);
        const QKeyEvent event(QEvent::KeyPress, key, modifiers, scanCode, 0, 0);
        const auto combo = m_translator->comboForKeyPress(event);
        // The sentinel is -1 because 0 is a real key code. It is tested before the cast, which
        // would turn it into a huge unsigned value.
        if (keyCode < 0) {
            QCOMPARE(combo, std::nullopt);
        } else {
            QCOMPARE(combo, std::optional(KeyCombo{quint32(keyCode), mask}));
        }
    }

private:
    void clickCapsule() {
        auto* button = m_field->findChild<QQuickItem*>(QStringLiteral("orv.hotkeyRecorder.button"));
        QVERIFY(button);
        // The button's centre is converted to scene coordinates, which the window uses, so the
        // click goes through normal hit testing.
        const QPointF center = button->mapToScene(QPointF(button->width(), button->height()) / 2);
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, center.toPoint());
    }
    bool recording() const { return m_field->property("recording").toBool(); }
    // A property holding some other type would give a default KeyCombo here, not an error.
    KeyCombo combo() const { return m_field->property("combo").value<KeyCombo>(); }
    QString label() const {
        auto* text = m_field->findChild<QQuickItem*>(QStringLiteral("orv.hotkeyRecorder.label"));
        return text ? text->property("text").toString() : QString();
    }
    QVariantList passedKeys() const {
        return m_view->rootObject()->property("passedKeys").toList();
    }
    QString errors() const {
        QStringList lines;
        for (const QQmlError& error : m_view->errors())
            lines << error.toString();
        return lines.join(QLatin1Char('\n'));
    }

    // One desktop serves all tests of this class. The test that takes grabs on it does so through
    // a local manager.
    FakeHotkeyGrabber m_desktop;
    QList<KeyCombo> m_heldAtComboChange;
    FakeKeyboardLayout m_layout;
    std::unique_ptr<KeyComboTranslator> m_translator;
    std::unique_ptr<QQuickView> m_view;
    // Owned by the scene in m_view, so not to be used once the view is reset; init() looks it up
    // again.
    QQuickItem* m_field = nullptr;
};

ORV_GUI_TEST_MAIN(HotkeyRecorderFieldTest)
#include "tst_HotkeyRecorderField.moc"
