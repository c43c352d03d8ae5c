// SPDX-License-Identifier: GPL-3.0-or-later
#include "Conversation/Markdown/LongTextCulling.h"
#include "Conversation/Markdown/MarkdownHighlighter.h"
#include "Conversation/Markdown/MarkdownInputStyling.h"
#include "EventLoop.h"
#include "OrvTest.h"
#include "Platform/linux/FreedesktopIcons.h"
#include "QmlViewFixture.h"
#include "ViewKit/LauncherPalette.h"
#include "ViewKit/ViewKitServices.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ConversationPlugin)

using namespace Qt::StringLiterals;
using Orv::FreedesktopIcons;
using Orv::LauncherPalette;
using Orv::ViewKitServices;
using Orv::Testing::QmlViewFixture;
using Orv::Testing::runPostedEvents;

namespace {

// A field 300 wide with a placeholder, given the keyboard.
struct Field {
    explicit Field(const QByteArray& extra = {}) {
        ViewKitServices::install(view.engine(), std::make_shared<FreedesktopIcons>());
        loaded =
            view.load("import Orv.Conversation\nMarkdownTextView { width: 300; " + extra + " }",
                      {{u"placeholder"_s, u"Message Claude…"_s}});
        if (loaded) {
            edit()->forceActiveFocus();
            runPostedEvents();
        }
    }

    QQuickItem* edit() const { return view.find(u"orv.markdownTextView.edit"_s); }
    Orv::MarkdownHighlighter* highlighter() const {
        return edit()
            ->property("textDocument")
            .value<QQuickTextDocument*>()
            ->textDocument()
            ->findChild<Orv::MarkdownHighlighter*>();
    }
    QQuickItem* placeholder() const { return view.find(u"orv.markdownTextView.placeholder"_s); }
    QString text() const { return view.root()->property("text").toString(); }
    qreal height() const { return view.root()->property("dynamicHeight").toReal(); }

    QmlViewFixture view;
    bool loaded = false;
};

// Whether `image` holds more than one colour: something is drawn on the
// background.
bool drawsSomething(const QImage& image) {
    const QRgb background = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background)
                return true;
        }
    }
    return false;
}

} // namespace

class MarkdownTextViewTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Shown while the text is empty, hidden by the first character, shown
    // again when the text is emptied; an empty placeholder is never shown.
    void placeholder() {
        Field field;
        QVERIFY2(field.loaded, qPrintable(field.view.errors()));
        QVERIFY(field.placeholder()->isVisible());
        QCOMPARE(field.placeholder()->position(), QPointF(0, 6));
        field.view.keyClicks(u"a"_s);
        QCOMPARE(field.text(), u"a"_s);
        QVERIFY(!field.placeholder()->isVisible());
        field.view.keyClick(Qt::Key_Backspace);
        QVERIFY(field.placeholder()->isVisible());
        field.view.root()->setProperty("placeholder", QString());
        QVERIFY(!field.placeholder()->isVisible());
    }

    // Return submits and changes nothing; Shift+Return puts one line feed in
    // place of the selection; the text follows both ways.
    void returnKeys() {
        Field field;
        QVERIFY2(field.loaded, qPrintable(field.view.errors()));
        field.view.root()->setProperty("text", u"abc"_s);
        QCOMPARE(field.edit()->property("text").toString(), u"abc"_s);
        QSignalSpy submitted(field.view.root(), SIGNAL(submitted()));
        field.view.keyClick(Qt::Key_Return);
        QCOMPARE(submitted.size(), 1);
        QCOMPARE(field.text(), u"abc"_s);

        QVERIFY(QMetaObject::invokeMethod(field.edit(), "select", Q_ARG(int, 1), Q_ARG(int, 2)));
        field.view.keyClick(Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(submitted.size(), 1);
        QCOMPARE(field.text(), u"a\nc"_s);
    }

    // The height is the text's and 12, within the bounds, written a turn
    // later and only for a change of more than 0.5.
    void height() {
        Field field("minHeight: 24; maxHeight: 80");
        QVERIFY2(field.loaded, qPrintable(field.view.errors()));
        const qreal oneLine = field.height();
        QVERIFY(oneLine > 24);
        QVERIFY(oneLine < 80);

        field.view.root()->setProperty("text", u"a\nb"_s);
        QCOMPARE(field.height(), oneLine);
        runPostedEvents();
        const qreal twoLines = field.height();
        QVERIFY(twoLines > oneLine);

        for (int line = 0; line < 10; ++line)
            field.view.keyClick(Qt::Key_Return, Qt::ShiftModifier);
        runPostedEvents();
        QCOMPARE(field.height(), 80.0);

        field.view.root()->setProperty("text", QString());
        runPostedEvents();
        QCOMPARE(field.height(), oneLine);
        field.view.root()->setProperty("minHeight", 60);
        runPostedEvents();
        QCOMPARE(field.height(), 60.0);

        // Within 0.5 of the wanted height nothing is written.
        field.view.root()->setProperty("dynamicHeight", 60.4);
        QVERIFY(QMetaObject::invokeMethod(field.view.root(), "updateHeight"));
        QCOMPARE(field.height(), 60.4);
        field.view.root()->setProperty("dynamicHeight", 60.6);
        QVERIFY(QMetaObject::invokeMethod(field.view.root(), "updateHeight"));
        QCOMPARE(field.height(), 60.0);
    }

    // A text longer than Qt's limit has only its lines in view drawn,
    // however it arrives, and a text made short again is drawn whole.
    void longTextDrawsTheLinesInView() {
        Field field("height: 120");
        QVERIFY2(field.loaded, qPrintable(field.view.errors()));
        const auto culls = [&] {
            return field.edit()->flags().testFlag(QQuickItem::ItemObservesViewport);
        };
        const QString line = u"a line of words\n"_s;
        const QString longText = line.repeated(Orv::LongTextCulling::longTextLength / 16 + 1);
        QVERIFY(!culls());
        QVERIFY(QMetaObject::invokeMethod(field.edit(), "insert", Q_ARG(int, 0),
                                          Q_ARG(QString, longText)));
        QVERIFY(culls());
        QVERIFY(drawsSomething(field.view.grab()));

        QVERIFY(QMetaObject::invokeMethod(field.edit(), "remove", Q_ARG(int, 0),
                                          Q_ARG(int, int(longText.size() - line.size()))));
        QVERIFY(!culls());
        field.view.root()->setProperty("contentY", 0);
        QVERIFY(drawsSomething(field.view.grab()));

        field.view.root()->setProperty("text", longText);
        QVERIFY(culls());
        field.view.root()->setProperty("text", line);
        QVERIFY(!culls());
    }

    // A long paste draws the lines in view wherever the field is scrolled,
    // and the middle of the paste, styled on later turns, is drawn again
    // once styled.
    void longPasteDrawnAndRestyledInView() {
        Field field("height: 120");
        QVERIFY2(field.loaded, qPrintable(field.view.errors()));
        const QString line = u"**bold** and `code` words\n"_s;
        const QString pasted = line.repeated(8 * Orv::MarkdownHighlighter::styledAtOnce / 26);
        QVERIFY(QMetaObject::invokeMethod(field.edit(), "insert", Q_ARG(int, 0),
                                          Q_ARG(QString, pasted)));
        QVERIFY(field.highlighter()->isStylingLater());
        QCOMPARE(field.text().size(), pasted.size());

        field.view.root()->setProperty("contentY", field.edit()->height() / 2);
        const QImage waiting = field.view.grab();
        QVERIFY(drawsSomething(waiting));
        QTRY_VERIFY(!field.highlighter()->isStylingLater());
        const QImage styled = field.view.grab();
        QVERIFY(drawsSomething(styled));
        QVERIFY(styled != waiting);
    }

    // Ctrl+V puts the clipboard's text in place of the selection, the caret
    // after it, as the edit's own paste does (a CR LF is one line break);
    // one undo takes it back. A clipboard without text changes nothing.
    void paste_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("selectionStart");
        QTest::addColumn<int>("selectionEnd");
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<int>("caret");

        QTest::newRow("at the caret") << u"ab"_s << 1 << 1 << u"X"_s << u"aXb"_s << 2;
        QTest::newRow("over a selection") << u"abc"_s << 1 << 2 << u"x\ny"_s << u"ax\nyc"_s << 4;
        QTest::newRow("CR LF") << QString() << 0 << 0 << u"a\r\nb"_s << u"a\nb"_s << 3;
        QTest::newRow("emoji in UTF-16 units")
            << u"ab"_s << 1 << 1 << u"👍🏽"_s << u"a👍🏽b"_s << 5;
        QTest::newRow("no text on the clipboard")
            << u"abc"_s << 0 << 3 << QString() << u"abc"_s << 3;
    }
    void paste() {
        QFETCH(QString, text);
        QFETCH(int, selectionStart);
        QFETCH(int, selectionEnd);
        QFETCH(QString, clipboard);
        QFETCH(QString, pasted);
        QFETCH(int, caret);
        Field field;
        QVERIFY2(field.loaded, qPrintable(field.view.errors()));
        field.view.root()->setProperty("text", text);
        QVERIFY(QMetaObject::invokeMethod(field.edit(), "select", Q_ARG(int, selectionStart),
                                          Q_ARG(int, selectionEnd)));
        if (clipboard.isNull())
            QGuiApplication::clipboard()->clear();
        else
            QGuiApplication::clipboard()->setText(clipboard);

        field.view.keyClick(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field.text(), pasted);
        QCOMPARE(field.edit()->property("cursorPosition").toInt(), caret);
        if (clipboard.isNull()) {
            QCOMPARE(field.edit()->property("selectionStart").toInt(), selectionStart);
            QCOMPARE(field.edit()->property("selectionEnd").toInt(), selectionEnd);
            return;
        }
        field.view.keyClick(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field.text(), text);
    }

    // A long paste leaves the caret at its end, in view.
    void longPasteFollowsTheCaret() {
        Field field("height: 120");
        QVERIFY2(field.loaded, qPrintable(field.view.errors()));
        QGuiApplication::clipboard()->setText(u"- item with `code`\n"_s.repeated(4000));
        field.view.keyClick(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field.text().size(), 4000 * 19);
        QCOMPARE(field.edit()->property("cursorPosition").toInt(), 4000 * 19);
        const QRectF caret = field.edit()->property("cursorRectangle").toRectF();
        const qreal contentY = field.view.root()->property("contentY").toReal();
        QVERIFY(contentY > 0);
        QVERIFY(caret.top() >= contentY);
        QVERIFY(caret.bottom() <= contentY + 120);
    }

    // A paste that makes the text long lays it out without shaping, its
    // styled runs too, until the text is short again; a shorter one keeps it.
    void aLongTextIsLaidOutWithoutShaping() {
        Field field("height: 120");
        QVERIFY2(field.loaded, qPrintable(field.view.errors()));
        QTextDocument* document =
            field.edit()->property("textDocument").value<QQuickTextDocument*>()->textDocument();
        const auto unshaped = [](const QFont& font) {
            return (font.styleStrategy() & QFont::PreferNoShaping) != 0;
        };
        const auto firstRunUnshaped = [&] {
            const QList<QTextLayout::FormatRange> runs = document->firstBlock().layout()->formats();
            return !runs.isEmpty() && unshaped(runs.constFirst().format.font());
        };
        // Long from 2,000 characters, so the case stays quick.
        auto* styling = field.view.root()->findChild<Orv::MarkdownInputStyling*>();
        QVERIFY(styling);
        styling->setUnshapedFromLength(2000);
        const QString line = u"**bold** and text\n"_s;
        const int longLines = 2000 / int(line.size()) + 1;

        QGuiApplication::clipboard()->setText(line.repeated(longLines - 1));
        field.view.keyClick(Qt::Key_V, Qt::ControlModifier);
        QVERIFY(!unshaped(document->defaultFont()));
        QVERIFY(!firstRunUnshaped());

        // A paste over all of it that makes it long.
        field.view.keyClick(Qt::Key_A, Qt::ControlModifier);
        QGuiApplication::clipboard()->setText(line.repeated(longLines + 1));
        field.view.keyClick(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field.text().size(), line.size() * (longLines + 1));
        QVERIFY(unshaped(document->defaultFont()));
        QVERIFY(firstRunUnshaped());

        // Cut to just over half: still long.
        const int kept = 2000 / 2 + 10;
        QVERIFY(QMetaObject::invokeMethod(field.edit(), "remove", Q_ARG(int, kept),
                                          Q_ARG(int, int(field.text().size()))));
        QVERIFY(unshaped(document->defaultFont()));
        QVERIFY(QMetaObject::invokeMethod(field.edit(), "remove", Q_ARG(int, kept - 20),
                                          Q_ARG(int, int(field.text().size()))));
        QVERIFY(!unshaped(document->defaultFont()));
        QVERIFY(!firstRunUnshaped());
    }

    // A format wraps the selection and keeps it selected; one undo takes it
    // back.
    void wrapAndUndo() {
        Field field;
        QVERIFY2(field.loaded, qPrintable(field.view.errors()));
        field.view.root()->setProperty("text", u"a bold b"_s);
        QVERIFY(QMetaObject::invokeMethod(field.edit(), "select", Q_ARG(int, 2), Q_ARG(int, 6)));
        QVERIFY(QMetaObject::invokeMethod(field.view.root(), "wrapSelection",
                                          Q_ARG(QString, u"**"_s), Q_ARG(QString, QString())));
        QCOMPARE(field.text(), u"a **bold** b"_s);
        QCOMPARE(field.edit()->property("selectedText").toString(), u"bold"_s);
        field.view.keyClick(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(field.text(), u"a bold b"_s);
    }
};

ORV_GUI_TEST_MAIN(MarkdownTextViewTest)
#include "tst_MarkdownTextView.moc"
