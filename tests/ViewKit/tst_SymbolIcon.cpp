// SPDX-License-Identifier: GPL-3.0-or-later
#include "OrvTest.h"
#include "Platform/linux/FreedesktopIcons.h"
#include "QmlViewFixture.h"
#include "ViewKit/SymbolIcon.h"
#include "ViewKit/SymbolTable.h"
#include "ViewKit/ViewKitServices.h"

#include <QFile>
#include <QSvgRenderer>
#include <QtQml/qqmlextensionplugin.h>

// Renders symbols by name and counts visible pixels to tell a drawn picture from a blank one. Two
// data-driven tests run through the table's names and then names it lacks, calling the renderer
// directly; the last test loads a small QML scene and changes the live item. The icons object made
// in initTestCase() is shared by the tests, and the theme test relies on it already existing. The
// plugin import lets the scene resolve `import Orv.ViewKit`.
Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)

using namespace Orv;
using Orv::Testing::QmlViewFixture;

namespace {

// How many pixels of `image` are drawn (not fully transparent).
int coveredPixels(const QImage& image) {
    // Any alpha above zero counts as one, so a faint edge pixel weighs as much as a solid one and
    // colour plays no part. A null image has no rows and gives 0.
    int covered = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            covered += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    }
    return covered;
}

} // namespace

class SymbolIconTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { m_icons = std::make_shared<FreedesktopIcons>(); }

    // A typo in the table, or an icon the theme does not have, would show
    // the fallback in place of the symbol.
    void everyEntryHasAPicture_data() {
        QTest::addColumn<QString>("name");
        for (const QString& name : SymbolTable::names())
            QTest::newRow(qPrintable(name)) << name;
    }
    void everyEntryHasAPicture() {
        QFETCH(QString, name);
        const std::optional<SymbolSource> source = SymbolTable::source(name);
        QVERIFY(source);
        if (!source->bundledFile.isEmpty()) {
            QVERIFY(QFile::exists(source->bundledFile));
            QVERIFY(QSvgRenderer(source->bundledFile).isValid());
        }
        const auto [image, known] = SymbolIcon::render(name, Qt::black, 16, *m_icons);
        // The pixel count below just rules out a blank picture. The fallback would pass it too, so
        // `known` is what proves the symbol itself was found.
        QVERIFY(known);
        QVERIFY(coveredPixels(image) > 8);
    }

    void theThemeIsAdwaita() {
        // The offscreen platform names no icon theme: the icons set one up.
        QCOMPARE(QIcon::themeName(), u"Adwaita"_qs);
    }

    void anUnknownNameShowsTheFallback_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("typo") << u"magnifyingglas"_qs;
        QTest::newRow("empty") << QString();
        QTest::newRow("other case") << u"Folder"_qs;
    }
    void anUnknownNameShowsTheFallback() {
        QFETCH(QString, name);
        QVERIFY(!SymbolTable::source(name));
        const auto [image, known] = SymbolIcon::render(name, Qt::black, 16, *m_icons);
        QVERIFY(!known);
        QVERIFY(coveredPixels(image) > 8);
    }

    void theItemDrawsTheSymbolInItsColour() {
        QmlViewFixture view;
        ViewKitServices::install(view.engine(), m_icons);
        QVERIFY2(view.load("import QtQuick\nimport Orv.ViewKit\nSymbolIcon { name: "
                           "\"circle.fill\"; color: \"red\" }",
                           {}, QSize(20, 20)),
                 qPrintable(view.errors()));
        auto* icon = qobject_cast<SymbolIcon*>(view.root());
        QTRY_VERIFY(!icon->image().isNull());
        QVERIFY(icon->isKnown());
        const qreal ratio = view.devicePixelRatio();
        // The picture is in device pixels, rounded up: at a ratio of 1.5 the item of 20 needs 30,
        // at 1.33 it needs 27.
        QCOMPARE(icon->image().width(), qCeil(20 * ratio));
        const QImage& image = icon->image();
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::red));
        // Antialiased edges keep their coverage in the new colour.
        QCOMPARE(
            coveredPixels(image),
            coveredPixels(
                SymbolIcon::render(u"circle.fill"_qs, Qt::black, image.width(), *m_icons).first));

        icon->setColor(Qt::blue);
        // Polled, with the image fetched anew at each try, because the picture need not be redrawn
        // by the time the setter returns.
        QTRY_COMPARE(icon->image().pixelColor(image.width() / 2, image.height() / 2),
                     QColor(Qt::blue));
        icon->setName(u"no.such.symbol"_qs);
        QTRY_VERIFY(!icon->isKnown());
        QVERIFY(coveredPixels(icon->image()) > 8);
    }

private:
    std::shared_ptr<FreedesktopIcons> m_icons;
};

ORV_GUI_TEST_MAIN(SymbolIconTest)
#include "tst_SymbolIcon.moc"
