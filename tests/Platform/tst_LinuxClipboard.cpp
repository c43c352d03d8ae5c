// SPDX-License-Identifier: GPL-3.0-or-later
#include "OrvTest.h"
#include "Platform/linux/LinuxClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

using namespace Qt::StringLiterals;

// What other programs are offered. Under the offscreen platform the clipboard
// lives in the process; on X11, Qt serves these formats to other clients.
class LinuxClipboardTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Text replaces whatever was there, rich text included, and goes out as
    // plain text only.
    void textReplacesEverythingAsPlainText() {
        auto* rich = new QMimeData;
        rich->setHtml(u"<b>old</b>"_s);
        rich->setText(u"old"_s);
        QGuiApplication::clipboard()->setMimeData(rich, QClipboard::Clipboard);

        Orv::LinuxClipboard clipboard;
        clipboard.setText(u"1,234.5"_s);

        const QMimeData* offered = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
        QVERIFY(offered);
        QCOMPARE(offered->formats(), QStringList{u"text/plain"_s});
        QCOMPARE(offered->text(), u"1,234.5"_s);
    }

    // A copied file is a file to a file manager and its path to a program
    // that pastes text: a terminal, a text field.
    void aFileIsOfferedAsItsPathToo() {
        Orv::LinuxClipboard clipboard;
        clipboard.setFileUrl(u"/home/me/notes and plans.txt"_s);
        const QMimeData* offered = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
        QVERIFY(offered);
        QCOMPARE(offered->data(u"text/uri-list"_s),
                 QByteArray("file:///home/me/notes%20and%20plans.txt\r\n"));
        QCOMPARE(offered->text(), u"/home/me/notes and plans.txt"_s);
    }

    void clearLeavesNothing() {
        Orv::LinuxClipboard clipboard;
        clipboard.setText(u"4"_s);
        clipboard.clear();
        const QMimeData* offered = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
        QVERIFY(!offered || offered->formats().isEmpty());
    }
};

ORV_GUI_TEST_MAIN(LinuxClipboardTest)
#include "tst_LinuxClipboard.moc"
