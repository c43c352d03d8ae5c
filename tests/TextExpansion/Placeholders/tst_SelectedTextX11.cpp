// SPDX-License-Identifier: GPL-3.0-or-later
// "selected" and "clipboard" read through the real clipboard reader on the
// Xvfb display: texts selected with xclip, and a PRIMARY owner that never
// answers, which costs the reader's limit while the GUI thread keeps going.

#include "ClipboardOwnerProcess.h"
#include "LogCapture.h"
#include "OrvTest.h"
#include "Platform/linux/LinuxClipboard.h"
#include "TextExpansion/Placeholders/PlaceholderExpander.h"

#include <QCoro/QCoroTask>
#include <QProcess>
#include <QTimer>

#include <memory>

using namespace Orv;
using namespace Orv::Testing;
using namespace Qt::StringLiterals;

namespace {

constexpr int readWaitMs = 20'000;

QCoro::Task<> expandInto(PlaceholderExpander& expander, QString text, std::optional<QString>& out) {
    out = co_await expander.expandPlaceholders(std::move(text));
}

} // namespace

class SelectedTextX11Test : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QVERIFY2(QGuiApplication::platformName() == "xcb"_L1,
                 "needs the X11 display of scripts/test.sh");
    }
    void init() {
        m_clipboard = std::make_unique<LinuxClipboard>();
        QVERIFY(m_clipboard->watchesChanges());
        m_expander = std::make_unique<PlaceholderExpander>(*m_clipboard, Clock::system());
    }
    void cleanup() {
        stopXclip();
        m_owner.stop();
        m_expander.reset();
        m_clipboard.reset();
    }

    // A text selected in another program (xclip owning PRIMARY); an empty
    // selection counts as none.
    void selected_readsPrimary_data() {
        QTest::addColumn<QByteArray>("selection");
        QTest::addColumn<QString>("expected");
        QTest::addRow("a text") << QByteArray("picked ✓") << u"<picked ✓>"_s;
        QTest::addRow("an empty text") << QByteArray() << u"<{selected}>"_s;
    }
    void selected_readsPrimary() {
        QFETCH(QByteArray, selection);
        QFETCH(QString, expected);
        startXclip(selection);
        QCOMPARE(QCoro::waitFor(m_expander->expandPlaceholders(u"<{selected}>"_s)), expected);
    }

    // An owner of PRIMARY that never answers: the placeholder stays after
    // the reader's 2 s, with one line naming the selection and not the
    // text, and a GUI-thread timer fires all along.
    void selected_hungOwnerLeavesThePlaceholder() {
        QVERIFY(m_owner.start({u"--selection"_s, u"PRIMARY"_s, u"--hang"_s},
                              {{u"UTF8_STRING"_s, "hunter2"}}));
        int firings = 0;
        QTimer ticker;
        ticker.setInterval(20);
        connect(&ticker, &QTimer::timeout, this, [&] { ++firings; });
        ticker.start();
        LogCapture log;
        std::optional<QString> result;
        QCoro::Task<> expansion = expandInto(*m_expander, u"<{selected}>"_s, result);
        QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), readWaitMs);
        QCOMPARE(*result, u"<{selected}>"_s);
        // Two seconds of waiting let a 20 ms timer fire many times.
        QVERIFY2(firings >= 10, qPrintable(QString::number(firings)));
        QCOMPARE(log.lines().size(), 1);
        QVERIFY(log.lines().constFirst().contains(u"PRIMARY"_s));
        QVERIFY(log.lines().constFirst().contains(u"2000 ms"_s));
        QVERIFY(!log.lines().constFirst().contains(u"hunter2"_s));
    }

    // "clipboard" reads CLIPBOARD, not the selection.
    void clipboard_readsClipboard() {
        startXclip("selected");
        QVERIFY(m_owner.start({}, {{u"UTF8_STRING"_s, "copied"}}));
        QCOMPARE(QCoro::waitFor(m_expander->expandPlaceholders(u"{clipboard}/{selected}"_s)),
                 u"copied/selected"_s);
    }

private:
    /// Starts xclip owning PRIMARY with `text`, and waits until the server
    /// names an owner that answers TARGETS.
    void startXclip(const QByteArray& text) {
        m_xclip = std::make_unique<QProcess>();
        // In the foreground, so it stops with the test; what it says of each
        // request stays in the pipe.
        m_xclip->start(u"xclip"_s, {u"-selection"_s, u"primary"_s, u"-quiet"_s});
        QVERIFY(m_xclip->waitForStarted());
        m_xclip->write(text);
        m_xclip->closeWriteChannel();
        // Owned once it offers targets: nobody's selection answers an empty list.
        QTRY_VERIFY_WITH_TIMEOUT(
            !QCoro::waitFor(m_clipboard->targets(Clipboard::Selection::Primary))
                 .value_or(QStringList())
                 .isEmpty(),
            readWaitMs);
    }
    void stopXclip() {
        if (!m_xclip)
            return;
        m_xclip->kill();
        m_xclip->waitForFinished();
        m_xclip.reset();
    }

    std::unique_ptr<LinuxClipboard> m_clipboard;
    std::unique_ptr<PlaceholderExpander> m_expander;
    std::unique_ptr<QProcess> m_xclip;
    ClipboardOwnerProcess m_owner;
};

ORV_GUI_TEST_MAIN(SelectedTextX11Test)
#include "tst_SelectedTextX11.moc"
