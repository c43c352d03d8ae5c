// SPDX-License-Identifier: GPL-3.0-or-later
#include "OrvTest.h"
#include "Platform/linux/FreedesktopIcons.h"
#include "Platform/linux/IconThemeIndex.h"

#include <QDir>
#include <QFile>
#include <QPainter>

using namespace Orv;

namespace {

// Checks icon lookup at two levels: which file IconThemeIndex picks from small themes written
// below the temporary folder, and which image FreedesktopIcons gives for files, applications and
// desktop entries. The tests write their folders, index files and images first, and build the
// index or the icons object after that. Index results are compared as paths; images are compared
// with a file of known colour or with the theme icon that the same object returns at the same
// size. In the data tables an empty expectation means no result, or the coloured file.
void writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The suffix of the path decides the format written. One flat colour fills the image, so a single
// pixel is enough to recognise it later.
void writeImage(const QString& path, QColor color, int size = 16) {
    QDir().mkpath(QFileInfo(path).path());
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(color);
    // A failed check marks the test as failed and returns from this helper, while the calling test
    // goes on.
    QVERIFY(image.save(path));
}

// Takes the pixel at half the width and height, (16, 16) of a 32 by 32 image, away from edges that
// scaling may blend.
QColor centre(const QImage& image) {
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

class FreedesktopIconsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A small theme of our own: "Child" inherits "Parent", which inherits
    // "Child" again; each file's colour says where it came from.
    void lookupFollowsSizesAndInheritance_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("expected"); // path below the base; empty: none
        QTest::newRow("exact fixed size") << u"doc"_qs << 16 << u"Child/16/doc.png"_qs;
        // Neither fixed size matches 40: 16 is 24 away and 48 is 8 away, so 48 wins.
        QTest::newRow("closest fixed size") << u"doc"_qs << 40 << u"Child/48/doc.png"_qs;
        // 64 lies between MinSize 8 and MaxSize 512, so the SVG fits exactly, while star.png in
        // the folder of size 16 is 48 away.
        QTest::newRow("scalable in its range") << u"star"_qs << 64 << u"Child/scalable/star.svg"_qs;
        QTest::newRow("inherited theme")
            << u"only-parent"_qs << 16 << u"Parent/16/only-parent.png"_qs;
        QTest::newRow("hicolor last") << u"app"_qs << 16 << u"hicolor/16/app.png"_qs;
        QTest::newRow("fallback folder") << u"legacy"_qs << 16 << u"pixmaps/legacy.png"_qs;
        // doc.symbolic.png does exist in Child/16, so an empty result means the name was refused,
        // not that the file was missing.
        QTest::newRow("recolouring copies are no icons") << u"doc.symbolic"_qs << 16 << QString();
        QTest::newRow("unknown, despite the inheritance loop") << u"nothing"_qs << 16 << QString();
    }
    void lookupFollowsSizesAndInheritance() {
        QFETCH(QString, name);
        QFETCH(int, size);
        QFETCH(QString, expected);
        const QString base = QDir::tempPath() + u"/icons"_qs;
        // One index text serves all three themes; %1 becomes the inherited theme, and for hicolor
        // the value stays empty.
        const QByteArray sizes = "[Icon Theme]\nName=T\nInherits=%1\n"
                                 "Directories=16,48,scalable\n"
                                 "[16]\nSize=16\nType=Fixed\n[48]\nSize=48\nType=Fixed\n"
                                 "[scalable]\nSize=48\nMinSize=8\nMaxSize=512\nType=Scalable\n";
        writeFile(base + u"/Child/index.theme"_qs, QByteArray(sizes).replace("%1", "Parent"));
        writeFile(base + u"/Parent/index.theme"_qs, QByteArray(sizes).replace("%1", "Child"));
        writeFile(base + u"/hicolor/index.theme"_qs, QByteArray(sizes).replace("%1", ""));
        writeImage(base + u"/Child/16/doc.png"_qs, Qt::red);
        writeImage(base + u"/Child/16/doc.symbolic.png"_qs, Qt::red);
        writeImage(base + u"/Child/48/doc.png"_qs, Qt::green);
        writeImage(base + u"/Child/16/star.png"_qs, Qt::green);
        writeFile(base + u"/Child/scalable/star.svg"_qs, "<svg/>");
        writeImage(base + u"/Parent/16/only-parent.png"_qs, Qt::blue);
        writeImage(base + u"/Parent/16/doc.png"_qs, Qt::blue);
        writeImage(base + u"/hicolor/16/app.png"_qs, Qt::blue);
        writeImage(base + u"/pixmaps/legacy.png"_qs, Qt::blue);

        const IconThemeIndex index(u"Child"_qs, {base}, {base + u"/pixmaps"_qs});
        // Each theme appears once although Child and Parent name each other, and hicolor comes
        // last although neither inherits it.
        QCOMPARE(index.themes(), (QStringList{u"Child"_qs, u"Parent"_qs, u"hicolor"_qs}));
        const auto found = index.lookup(name, size);
        if (expected.isEmpty())
            QCOMPARE(found, std::nullopt);
        else
            QCOMPARE(found, std::optional(base + u'/' + expected));
    }

    // What a theme's index says of each folder, read from a hand-written
    // file: each icon is in two folders, and the one the lookup picks shows
    // how the folder's keys were read.
    void theIndexIsReadAsWritten_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("expected"); // folder of the theme
        // At 16, the last Size makes fixed16 exact. Were the first Size=8 kept, it would be 8 away
        // and fixed12, 4 away, would win.
        QTest::newRow("a key given twice: the last counts") << u"last"_qs << 16 << u"fixed16"_qs;
        // The group has no Type either. Size 24 with threshold 2 reaches 26, an exact fit; without
        // that threshold it would be 2 away and lose to fixed27, 1 away.
        QTest::newRow("threshold 2 when unsaid, spaces around '='")
            << u"threshold"_qs << 26 << u"threshold24"_qs;
        // With both ends of the range at 32, size 33 is 1 away, against 7 for fixed40. Ends read
        // as 0 would put it 33 away.
        QTest::newRow("a scalable folder's range is its size when unsaid")
            << u"scalable"_qs << 33 << u"scalable32"_qs;
        // At 29, scalable32 is 3 away and fixed27 is 2 away.
        QTest::newRow("below that range") << u"below"_qs << 29 << u"fixed27"_qs;
        // fixed40 is 24 away and still wins. A missing size taken as 0 would be 16 away and be
        // chosen instead.
        QTest::newRow("a folder without a size is passed over")
            << u"unsized"_qs << 16 << u"fixed40"_qs;
        QTest::newRow("a listed folder without a group is passed over")
            << u"ungrouped"_qs << 16 << u"fixed40"_qs;
        // The file opens with Size=16 before any group. Were it applied to the early folder, which
        // has no size, that folder would fit exactly.
        QTest::newRow("keys before the first group count for none")
            << u"early"_qs << 16 << u"fixed40"_qs;
    }
    void theIndexIsReadAsWritten() {
        QFETCH(QString, name);
        QFETCH(int, size);
        QFETCH(QString, expected);
        const QString base = QDir::tempPath() + u"/read-icons"_qs;
        // Line ends, a comment, a blank line, indentation and spaces around commas and '=' are
        // mixed on purpose; the rows pass when the reader copes with all of them.
        writeFile(base + u"/T/index.theme"_qs,
                  "Size=16\n"
                  "# a comment\n"
                  "[Icon Theme]\r\n"
                  "Name=T\r\n"
                  "Directories=fixed12,fixed16 , threshold24,fixed27,scalable32,fixed40,"
                  "unsized,ungrouped,early\r\n"
                  "\n"
                  "[fixed12]\nSize=12\nType=Fixed\n"
                  "[fixed16]\nSize=8\nType=Fixed\nSize=16\n"
                  "[threshold24]\n  Size = 24  \n"
                  "[fixed27]\nSize=27\nType=Fixed\n"
                  "[scalable32]\nSize=32\nType=Scalable\n"
                  "[fixed40]\nSize=40\nType=Fixed\n"
                  "[unsized]\nType=Fixed\n"
                  "[early]\nType=Fixed\n");
        const QStringList folders{u"fixed12"_qs, u"fixed16"_qs,    u"threshold24"_qs,
                                  u"fixed27"_qs, u"scalable32"_qs, u"fixed40"_qs,
                                  u"unsized"_qs, u"ungrouped"_qs,  u"early"_qs};
        // Each icon in its own folder and in the one it would be taken
        // from were that folder misread.
        const QHash<QString, QStringList> placed{
            {u"last"_qs, {u"fixed12"_qs, u"fixed16"_qs}},
            {u"threshold"_qs, {u"threshold24"_qs, u"fixed27"_qs}},
            {u"scalable"_qs, {u"scalable32"_qs, u"fixed40"_qs}},
            {u"below"_qs, {u"scalable32"_qs, u"fixed27"_qs}},
            {u"unsized"_qs, {u"unsized"_qs, u"fixed40"_qs}},
            {u"ungrouped"_qs, {u"ungrouped"_qs, u"fixed40"_qs}},
            {u"early"_qs, {u"early"_qs, u"fixed40"_qs}},
        };
        // Rows use different names, so images left by another row cannot answer this one. A name
        // absent from the table gives an empty list, and then no image is written.
        for (const QString& folder : placed.value(name))
            writeImage(base + u"/T/"_qs + folder + u'/' + name + u".png"_qs, Qt::red);
        // Guards the table itself: a misspelt folder fails here instead of looking like a wrong
        // lookup.
        QVERIFY(folders.contains(expected));

        const IconThemeIndex index(u"T"_qs, {base}, {});
        QCOMPARE(index.lookup(name, size),
                 std::optional(base + u"/T/"_qs + expected + u'/' + name + u".png"_qs));
    }

    void desktopEntriesGiveTheirIcon_data() {
        QTest::addColumn<QByteArray>("iconLine");
        QTest::addColumn<QString>("sameAsTheme"); // empty: the red file below
        QTest::newRow("absolute path") << QByteArray("Icon=%1") << QString();
        QTest::newRow("theme name")
            << QByteArray("Icon=accessories-calculator") << u"accessories-calculator"_qs;
        QTest::newRow("spaces around =")
            << QByteArray("Icon = accessories-calculator") << u"accessories-calculator"_qs;
        // Without an icon of its own, the application gets the generic one
        // (and the entry file the icon of its type).
        QTest::newRow("no Icon key") << QByteArray("Comment=x") << u"application-x-executable"_qs;
        QTest::newRow("missing file")
            << QByteArray("Icon=/nowhere/x.png") << u"application-x-executable"_qs;
    }
    void desktopEntriesGiveTheirIcon() {
        QFETCH(QByteArray, iconLine);
        QFETCH(QString, sameAsTheme);
        const QString red = QDir::tempPath() + u"/red.png"_qs;
        // Written at 48 and requested at 32, so the size check below also covers scaling.
        writeImage(red, Qt::red, 48);
        const QString entry =
            qEnvironmentVariable("XDG_DATA_HOME") + u"/applications/org.example.Tool.desktop"_qs;
        // The Icon key in the action group belongs to the action. It must not replace the entry's
        // own icon, nor fill in when the entry has none.
        writeFile(entry, "[Desktop Entry]\nType=Application\nName=Tool\n" +
                             iconLine.replace("%1", red.toUtf8()) +
                             "\n[Desktop Action New]\nIcon=folder\n");

        FreedesktopIcons icons;
        const QImage expected = sameAsTheme.isEmpty() ? QImage() : icons.themeIcon(sameAsTheme, 32);
        QList<QImage> images{icons.applicationIcon(u"org.example.Tool"_qs, 32)};
        if (sameAsTheme != u"application-x-executable"_qs)
            images << icons.fileIcon(entry, 32);
        for (const QImage& image : images) {
            QCOMPARE(image.size(), QSize(32, 32));
            if (sameAsTheme.isEmpty())
                QCOMPARE(centre(image), QColor(Qt::red));
            else
                QCOMPARE(image, expected);
        }
    }

    void filesAndApplications_data() {
        QTest::addColumn<QString>("request"); // "app:" and an id, or a path below TMPDIR
        QTest::addColumn<QString>("themeIcon");
        QTest::newRow("folder") << u"Projects/"_qs << u"folder"_qs;
        QTest::newRow("text file") << u"notes.txt"_qs << u"text-x-generic"_qs;
        // gone.txt is never written, so its type has to come from the name alone.
        QTest::newRow("missing file of a known type") << u"gone.txt"_qs << u"text-x-generic"_qs;
        QTest::newRow("unknown application")
            << u"app:org.example.Missing"_qs << u"application-x-executable"_qs;
        // Joined to the applications folder, this id would lead back to the Tool entry, whose icon
        // is the folder; the generic icon shows that it was not followed.
        QTest::newRow("an id is never a path")
            << u"app:../applications/org.example.Tool"_qs << u"application-x-executable"_qs;
    }
    void filesAndApplications() {
        QFETCH(QString, request);
        QFETCH(QString, themeIcon);
        QDir().mkpath(QDir::tempPath() + u"/Projects"_qs);
        writeFile(QDir::tempPath() + u"/notes.txt"_qs, "hello\n");
        writeFile(qEnvironmentVariable("XDG_DATA_HOME") +
                      u"/applications/org.example.Tool.desktop"_qs,
                  "[Desktop Entry]\nType=Application\nIcon=folder\n");
        FreedesktopIcons icons;
        const QImage image = request.startsWith(u"app:"_qs)
                                 ? icons.applicationIcon(request.mid(4), 32)
                                 : icons.fileIcon(QDir::tempPath() + u'/' + request, 32);
        // Two null images compare equal, so without this check a missing theme icon would let the
        // comparison pass.
        QVERIFY(!image.isNull());
        QCOMPARE(image, icons.themeIcon(themeIcon, 32));
    }
};

ORV_GUI_TEST_MAIN(FreedesktopIconsTest)
#include "tst_FreedesktopIcons.moc"
