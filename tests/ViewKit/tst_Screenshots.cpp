// SPDX-License-Identifier: GPL-3.0-or-later
#include "OrvTest.h"
#include "Platform/linux/FreedesktopIcons.h"
#include "QmlViewFixture.h"
#include "ViewKit/LauncherPalette.h"
#include "ViewKit/ViewKitServices.h"

#include <QDir>
#include <QFile>
#include <QtQml/qqmlextensionplugin.h>

// Renders a sheet of the kit's items once per theme with the real desktop icon lookup, and saves
// each picture. The files the icons stand for are created once in the temporary folder, and all
// themes share the same icon source. Each run sets up services and theme, loads the sheet, waits
// for every icon and only then takes the picture.
Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)

using namespace Orv;
using Orv::Testing::QmlViewFixture;

// Draws the kit's sheet in each theme and writes it to the screenshot folder
// for a person to look at; it checks that everything arrived, not the look.
class ScreenshotsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        m_icons = std::make_shared<FreedesktopIcons>();
        const QString folder = QDir::tempPath() + u"/files"_qs;
        QDir().mkpath(folder + u"/Projects"_qs);
        // Opening for writing creates each file, or empties an existing one; the temporary object
        // closes it at once. The files have no content.
        for (const QString& name :
             {u"notes.txt"_qs, u"photo.png"_qs, u"paper.pdf"_qs, u"song.mp3"_qs, u"main.cpp"_qs})
            QFile(folder + u'/' + name).open(QIODevice::WriteOnly);
        QFile entry(folder + u"/Calculator.desktop"_qs);
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Calculator\n"
                    "Icon=accessories-calculator\nExec=true\n");
        // Closing writes out the buffered text, so the entry is complete before an icon lookup
        // reads it.
        entry.close();
        // Not all of these exist: nothing here creates missing.odt, yet the sheet must still get a
        // picture for it.
        m_sources = {folder + u"/Projects"_qs,           folder + u"/notes.txt"_qs,
                     folder + u"/photo.png"_qs,          folder + u"/paper.pdf"_qs,
                     folder + u"/song.mp3"_qs,           folder + u"/main.cpp"_qs,
                     folder + u"/Calculator.desktop"_qs, u"bundle:com.apple.finder"_qs,
                     u"bundle:org.example.Missing"_qs,   folder + u"/missing.odt"_qs};
    }

    void sheet_data() {
        QTest::addColumn<QString>("theme");
        QTest::newRow("light") << u"light"_qs;
        QTest::newRow("dark") << u"dark"_qs;
        QTest::newRow("midnight") << u"midnight"_qs;
    }
    void sheet() {
        QFETCH(QString, theme);
        QmlViewFixture view;
        ViewKitServices::install(view.engine(), m_icons);
        LauncherPalette::of(view.engine())->setThemeID(theme);
        // The sheet is read from the source tree, so ORV_SOURCE_DIR has to be set when the test
        // runs.
        QVERIFY2(view.loadFile(qEnvironmentVariable("ORV_SOURCE_DIR") +
                                   u"/tests/ViewKit/KitSheet.qml"_qs,
                               {{u"fileSources"_qs, m_sources}}),
                 qPrintable(view.errors()));
        LauncherPalette::of(view.engine())->styleWindow(view.window());
        const QList<QQuickItem*> icons = view.findAll(u"sheet.fileIcon"_qs);
        // One icon per source; without this check an empty list would pass the loop below
        // unnoticed.
        QCOMPARE(icons.size(), m_sources.size());
        for (QQuickItem* icon : icons) {
            auto* image = icon->findChild<QQuickItem*>(u"orv.fileIcon.image"_qs);
            // Icons load in the background, so a picture taken earlier could show placeholders.
            QTRY_VERIFY(image->property("ready").toBool());
        }
        const QImage shot = view.grab();
        // The picture is measured in device pixels: a sheet 520 wide gives 1040 at a density of 2.
        QCOMPARE(shot.width(), qRound(520 * view.devicePixelRatio()));
        // An empty result counts as a failure to save. The theme is part of the name, as in
        // "viewkit-dark", so the runs do not overwrite each other.
        QVERIFY(!view.saveScreenshot(u"viewkit-"_qs + theme).isEmpty());
    }

private:
    std::shared_ptr<FreedesktopIcons> m_icons;
    QStringList m_sources;
};

ORV_GUI_TEST_MAIN(ScreenshotsTest)
#include "tst_Screenshots.moc"
