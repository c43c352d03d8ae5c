// SPDX-License-Identifier: GPL-3.0-or-later
// Typed triggers on the Xvfb display, end to end inside one process: keys
// typed through XTest into a focused window are recorded, the trigger is
// deleted with BackSpace, the body pasted with Ctrl+V from the reader's own
// offer, and the user's copy goes back, with a clipboard manager fetching
// every copy too; a real xterm; a German layout's AltGr trigger; a recording
// connection that breaks.

#include "Core/Async/SystemClock.h"
#include "LogCapture.h"
#include "OrvTest.h"
#include "Platform/linux/LinuxClipboard.h"
#include "Platform/linux/X11KeyboardLayout.h"
#include "Platform/linux/X11PasteKeystroke.h"
#include "Platform/linux/X11RecordKeyTap.h"
#include "Platform/linux/X11WindowSystem.h"
#include "StoreFiles.h"
#include "TextExpansion/Placeholders/PlaceholderExpander.h"
#include "TextExpansion/Snippets/SnippetExpander.h"
#include "TextExpansion/Snippets/SnippetStore.h"
#include "X11TestClient.h"
#include "XtermCat.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QProcess>
#include <QSignalSpy>
#include <QWindow>

#include <functional>
#include <sys/socket.h>

using namespace Qt::StringLiterals;
using namespace Orv;

namespace {

// A text field in a window of its own: keeps what is typed, BackSpace
// deletes, Ctrl+V pastes the clipboard's text (after `beforePaste`, when set).
class TypingTarget final : public QWindow {
public:
    QString text;
    std::function<void()> beforePaste;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Backspace) {
            text.chop(1);
        } else if (event->key() == Qt::Key_V && event->modifiers() == Qt::ControlModifier) {
            if (beforePaste)
                beforePaste();
            text += QGuiApplication::clipboard()->text();
        } else if (!event->text().isEmpty() && event->text().at(0).isPrint()) {
            text += event->text();
        }
    }
};

// A clipboard manager's stand-in: fetches every copy the moment it is made.
class ClipboardManager {
public:
    ~ClipboardManager() {
        m_process.kill();
        m_process.waitForFinished();
    }

    bool start() {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(ORV_CLIPBOARD_MANAGER));
        return nextLine(20'000) == "ready";
    }

    /// Waits until the manager has fetched `text`; its earlier fetches pass.
    bool waitForFetchOf(const QString& text) {
        const QByteArray wanted = "fetched " + text.toUtf8().replace('\n', "\\n");
        for (QByteArray line = nextLine(20'000); !line.isNull(); line = nextLine(20'000)) {
            if (line == wanted)
                return true;
        }
        return false;
    }

private:
    QByteArray nextLine(int timeout) {
        if (!QTest::qWaitFor([&] { return m_process.canReadLine(); }, timeout))
            return {};
        return m_process.readLine().chopped(1);
    }

    QProcess m_process;
};

bool setLayout(const QString& layout) {
    return QProcess::execute(u"setxkbmap"_s, {u"-layout"_s, layout}) == 0;
}

// The real desktop services under the expander; time runs on the system
// clock, as the expander's pauses are short.
struct X11ExpanderFixture {
    Testing::StoreTestEnvironment environment;
    SystemClock clock;
    X11KeyboardLayout layout;
    X11WindowSystem windows;
    LinuxClipboard clipboard;
    X11PasteKeystroke keystroke{layout, windows};
    X11RecordKeyTap tap;
    PlaceholderExpander placeholders{clipboard, clock};
    SnippetStore store;
    SnippetExpander expander{
        SnippetExpander::Services{tap, store, placeholders, clipboard, keystroke, clock}};
    TypingTarget window;

    bool showWindow() {
        window.resize(300, 120);
        window.show();
        window.requestActivate();
        return QTest::qWaitForWindowActive(&window);
    }
};

} // namespace

class SnippetExpanderX11Test : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each case starts and ends on a US layout, whatever a case before left.
    void init() { QVERIFY(setLayout(u"us"_s)); }
    void cleanup() { QVERIFY(setLayout(u"us"_s)); }

    void signatureTypedIntoAFocusedWindow() {
        X11ExpanderFixture fixture;
        QGuiApplication::clipboard()->setText(u"before"_s);
        fixture.expander.start();
        QVERIFY(fixture.expander.isRunning());
        QVERIFY(fixture.showWindow());
        QSignalSpy finished(&fixture.expander, &SnippetExpander::expansionFinished);
        Testing::X11TestClient user(fixture.layout);
        for (const char* key : {"AC10", "AC02", "AD08", "AC05"}) // ;sig
            user.type(key);
        QTRY_COMPARE(fixture.window.text, u"Best,\nVek"_s);
        QTRY_COMPARE(finished.size(), 1);
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), u"before"_s);
    }

    // A clipboard manager fetches the offered text before the focused window
    // pastes it: the offer stays until the window's own program fetched it.
    void aClipboardManagersFetchLeavesTheOfferForThePaste() {
        ClipboardManager manager;
        QVERIFY(manager.start());
        X11ExpanderFixture fixture;
        QGuiApplication::clipboard()->setText(u"before"_s);
        QVERIFY(manager.waitForFetchOf(u"before"_s));
        fixture.expander.start();
        QVERIFY(fixture.showWindow());
        bool managerFetched = false;
        fixture.window.beforePaste = [&] {
            managerFetched = manager.waitForFetchOf(u"Best,\nVek"_s);
            // Whatever the manager's fetch set off has run by now.
            QCoreApplication::processEvents();
        };
        QSignalSpy finished(&fixture.expander, &SnippetExpander::expansionFinished);
        Testing::X11TestClient user(fixture.layout);
        for (const char* key : {"AC10", "AC02", "AD08", "AC05"}) // ;sig
            user.type(key);
        QTRY_COMPARE(fixture.window.text, u"Best,\nVek"_s);
        QVERIFY(managerFetched);
        QTRY_COMPARE(finished.size(), 1);
        QTRY_COMPARE(QGuiApplication::clipboard()->text(), u"before"_s);
    }

    // A terminal: xterm pastes the selection on Shift+Insert, where Ctrl+V
    // would type a control character; the user's copy comes back after.
    void aSnippetTypedIntoXterm() {
        X11ExpanderFixture fixture;
        QGuiApplication::clipboard()->setText(u"before"_s);
        fixture.expander.start();
        Testing::XtermCat xterm;
        QVERIFY(xterm.start(Testing::XtermCat::Input::EditedLines));
        QTRY_VERIFY_WITH_TIMEOUT(fixture.keystroke.pasteTarget() &&
                                     fixture.keystroke.pasteTarget()->readsPrimary(),
                                 20'000);
        QSignalSpy finished(&fixture.expander, &SnippetExpander::expansionFinished);
        Testing::X11TestClient user(fixture.layout);
        for (const char* key : {"AE01", "AC10", "AC02", "AD08", "AC05"}) // 1;sig
            user.type(key);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20'000);
        QCOMPARE(xterm.finish(user), QByteArray("1Best,\nVek\n"));
        QCOMPARE(QGuiApplication::clipboard()->text(), u"before"_s);
    }

    void anAltGrTriggerOnAGermanLayout() {
        QVERIFY(setLayout(u"de"_s));
        X11ExpanderFixture fixture;
        const QList<Snippet> defaults = fixture.store.snippets();
        for (const Snippet& snippet : defaults)
            fixture.store.remove(snippet.id);
        fixture.store.add({QUuid::createUuid(), u"Mail"_s, u"@@m"_s, u"mail@example.org"_s});
        fixture.expander.start();
        QVERIFY(fixture.showWindow());
        Testing::X11TestClient user(fixture.layout);
        // The window types what the German layout gives: the tap must agree.
        user.key("RALT", true);
        user.type("AD01");
        user.type("AD01");
        user.key("RALT", false);
        QTRY_COMPARE(fixture.window.text, u"@@"_s);
        QSignalSpy finished(&fixture.expander, &SnippetExpander::expansionFinished);
        user.type("AB07"); // m
        QTRY_COMPARE(fixture.window.text, u"mail@example.org"_s);
        QTRY_COMPARE(finished.size(), 1);
    }

    void aBrokenRecordingStopsTheExpanderWithItsMessage() {
        X11ExpanderFixture fixture;
        fixture.expander.start();
        QVERIFY(fixture.expander.isRunning());
        QSignalSpy running(&fixture.expander, &SnippetExpander::isRunningChanged);
        Testing::LogCapture log;
        QCOMPARE(::shutdown(fixture.tap.recordingSocket(), SHUT_RDWR), 0);
        QTRY_COMPARE(running.size(), 1);
        QVERIFY(!fixture.expander.isRunning());
        QCOMPARE(log.lines().size(), 1);
        // The user reads the same cause the log gives.
        const QString logged = log.lines().constFirst();
        const QString stopped = u"orv: snippet expansion stopped: "_s;
        QVERIFY2(logged.startsWith(stopped), qPrintable(logged));
        const QString cause = logged.sliced(stopped.size());
        QCOMPARE(fixture.expander.lastError(), SnippetExpander::failureMessage(cause));
        QVERIFY2(fixture.expander.lastError()->startsWith(u"Couldn't watch the keyboard: "_s),
                 qPrintable(*fixture.expander.lastError()));
        QVERIFY2(log.lines().constFirst().contains("recording connection broke"_L1),
                 qPrintable(log.lines().constFirst()));
        // Switching it on again works and clears the message.
        fixture.expander.start();
        QVERIFY(fixture.expander.isRunning());
        QCOMPARE(fixture.expander.lastError(), std::nullopt);
    }
};

ORV_GUI_TEST_MAIN(SnippetExpanderX11Test)
#include "tst_SnippetExpanderX11.moc"
