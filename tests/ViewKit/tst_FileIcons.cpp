// SPDX-License-Identifier: GPL-3.0-or-later
#include "EventLoop.h"
#include "OrvTest.h"
#include "Platform/fake/FakeDesktopIcons.h"
#include "QmlViewFixture.h"
#include "ViewKit/FileIconCache.h"
#include "ViewKit/FileIconImage.h"
#include "ViewKit/ViewKitServices.h"

#include <QThreadPool>
#include <QtMath>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>

// Exercises file icons from the QML item down to the shared cache, with a fake desktop that paints
// a known colour for each request and records what was loaded. An item asks for its source at the
// size it is shown; a miss goes to the loader pool, and the result reaches the cache and the
// waiting items. Tests can hold loads in the fake and release them one by one, which fixes the
// order of events that would otherwise depend on thread timing. The cache and the pool are shared
// by the whole process, so each test starts with an empty cache and ends with an idle pool.
Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)

using namespace Orv;
using Orv::Testing::QmlViewFixture;

namespace {

const QByteArray iconView = "import Orv.ViewKit\nAsyncFileIcon {}";

// The colour an image shows in its middle.
QColor centreColor(const QImage& image) {
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

class FileIconsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so no row sees the icons or
    // load records of another.
    void init() {
        // The cache outlives a single test; an icon left in it would be served without a load and
        // upset the load counts.
        FileIconCache::shared().clear();
        m_icons = std::make_shared<FakeDesktopIcons>();
    }
    // Also runs after a failed check, when loads may still be held. The order matters: waiting for
    // the pool before releasing them would block on a worker that is itself waiting for its
    // release.
    void cleanup() {
        m_icons->releaseAll();
        // Let a held load finish before its fake goes away.
        QTRY_COMPARE(m_icons->heldCount(), 0);
        FileIconCache::loaderPool().waitForDone();
        // Handles whatever the finished loads posted to this thread, so that it does not arrive in
        // the middle of the next test.
        Orv::Testing::runPostedEvents();
    }

    void loadsOffTheGuiThreadThenComesFromTheCache() {
        QmlViewFixture first;
        QVERIFY(showIcon(first, u"/home/user/notes.txt"_qs));
        auto* placeholder = first.find(u"orv.fileIcon.placeholder"_qs);
        QVERIFY(placeholder);
        QTRY_VERIFY(image(first)->isReady());
        QVERIFY(!placeholder->isVisible());
        QCOMPARE(centreColor(image(first)->image()),
                 FakeDesktopIcons::colorFor(u"/home/user/notes.txt"_qs));
        QVERIFY(!m_icons->loadedOnMainThread());

        // A second view shows it at once, without a load.
        QmlViewFixture second;
        QVERIFY(showIcon(second, u"/home/user/notes.txt"_qs));
        // Checked at once rather than with a QTRY macro: a cached icon has to be there as soon as
        // the view has loaded.
        QVERIFY(image(second)->isReady());
        QVERIFY(!second.find(u"orv.fileIcon.placeholder"_qs)->isVisible());
        QCOMPARE(m_icons->loads(), QStringList{u"/home/user/notes.txt"_qs});
    }

    void anEqualSourceLoadsNothingAgain() {
        // Holding the load keeps it unfinished while the same source is assigned again, the moment
        // when a careless item would ask twice.
        m_icons->holdLoads();
        QmlViewFixture view;
        QVERIFY(showIcon(view, u"/srv/a.pdf"_qs));
        QTRY_COMPARE(m_icons->heldCount(), 1);
        view.root()->setProperty("source", u"/srv/a.pdf"_qs);
        m_icons->release(u"/srv/a.pdf"_qs);
        QTRY_VERIFY(image(view)->isReady());
        QCOMPARE(m_icons->loads(), QStringList{u"/srv/a.pdf"_qs});
    }

    void aLateLoadNeverShowsOnAChangedView_data() {
        QTest::addColumn<bool>("newSourceCached");
        QTest::newRow("new source loading") << false;
        QTest::newRow("new source from the cache") << true;
    }
    // The view changes its source while the old load is held. The new icon comes either from a
    // second load or straight from the cache, and in both cases the old result, arriving last,
    // must not replace it.
    void aLateLoadNeverShowsOnAChangedView() {
        QFETCH(bool, newSourceCached);
        const QString oldSource = u"/tmp/old.png"_qs;
        const QString newSource = u"/tmp/new.png"_qs;
        m_icons->holdLoads();
        QmlViewFixture view;
        QVERIFY(showIcon(view, oldSource));
        // The entry is stored under the view's own pixel size, since a lookup for another size
        // need not find it. That size depends on the view's density, so the view has to exist
        // first.
        if (newSourceCached)
            FileIconCache::shared().insert(newSource, solidImage(Qt::green), shownSide(view));
        // Makes sure the old load has really begun; otherwise the source could change before it,
        // and no late result would be tested.
        QTRY_COMPARE(m_icons->heldCount(), 1);

        view.root()->setProperty("source", newSource);
        if (!newSourceCached) {
            QTRY_COMPARE(m_icons->heldCount(), 2);
            m_icons->release(newSource);
        }
        QTRY_VERIFY(image(view)->isReady());
        const QImage shown = image(view)->image();

        // The old load ends last: it is cached, and the view stays as it is.
        m_icons->release(oldSource);
        QTRY_VERIFY(FileIconCache::shared().find(oldSource, shownSide(view)).has_value());
        // A wrong update cannot be waited for, so the pool is emptied and posted events are run
        // before the view is compared with its earlier picture.
        FileIconCache::loaderPool().waitForDone();
        Orv::Testing::runPostedEvents();
        QCOMPARE(image(view)->source(), newSource);
        QCOMPARE(image(view)->image(), shown);
        QCOMPARE(centreColor(*FileIconCache::shared().find(oldSource, shownSide(view))),
                 FakeDesktopIcons::colorFor(oldSource));
    }

    // Items waiting for one icon share its load, and each shows it.
    void itemsAskingForOneIconShareOneLoad() {
        m_icons->holdLoads();
        QmlViewFixture first;
        QmlViewFixture second;
        QVERIFY(showIcon(first, u"/srv/shared.png"_qs));
        // The first load must be under way before the second view asks, so that the second request
        // meets a load in progress and not a cached icon.
        QTRY_COMPARE(m_icons->heldCount(), 1);
        QVERIFY(showIcon(second, u"/srv/shared.png"_qs));
        // Gives the second view's request the chance to go out while the load is still held.
        Orv::Testing::runPostedEvents();
        m_icons->release(u"/srv/shared.png"_qs);
        QTRY_VERIFY(image(first)->isReady() && image(second)->isReady());
        for (const QmlViewFixture* view : {&first, &second})
            QCOMPARE(centreColor(image(*view)->image()),
                     FakeDesktopIcons::colorFor(u"/srv/shared.png"_qs));
        QCOMPARE(m_icons->loads(), QStringList{u"/srv/shared.png"_qs});
    }

    // A list filling at once: every cold icon arrives, on its own item, from
    // one load each.
    void aGridOfColdIconsShowsEveryIcon() {
        QmlViewFixture grid;
        const QList<FileIconImage*> images = showGrid(grid, u"/grid"_qs, 300);
        QCOMPARE(images.size(), 300);
        QTRY_VERIFY(std::all_of(images.cbegin(), images.cend(),
                                [](const FileIconImage* image) { return image->isReady(); }));
        QStringList expectedLoads;
        for (const FileIconImage* image : std::as_const(images)) {
            // Each image is compared with the colour for its own source, which shows up an icon
            // delivered to the wrong item.
            QCOMPARE(centreColor(image->image()), FakeDesktopIcons::colorFor(image->source()));
            expectedLoads.append(image->source());
        }
        // Pool threads take up loads in no fixed order, so both lists are sorted. Comparing whole
        // lists also catches a source that was loaded twice.
        QStringList loads = m_icons->loads();
        loads.sort();
        expectedLoads.sort();
        QCOMPARE(loads, expectedLoads);
    }

    // An icon is drawn at the size its item shows it, in device pixels, so
    // that a frame copies its pixels rather than scaling them.
    void iconsAreDrawnAtTheSizeShown_data() {
        QTest::addColumn<QSize>("frame");
        // The shorter edge of the frame decides: 48 by 20 gives 20, and 17 by 40 gives 17.
        QTest::addColumn<int>("side"); // at density 1
        QTest::newRow("square") << QSize(30, 30) << 30;
        QTest::newRow("wide") << QSize(48, 20) << 20;
        QTest::newRow("fractional") << QSize(17, 40) << 17;
        QTest::newRow("beyond the largest") << QSize(700, 700) << FileIconCache::maxPixelSize;
    }
    void iconsAreDrawnAtTheSizeShown() {
        QFETCH(QSize, frame);
        QFETCH(int, side);
        QmlViewFixture view;
        ViewKitServices::install(view.engine(), m_icons);
        QVERIFY2(view.load(iconView, {{u"source"_qs, u"/srv/sized.txt"_qs}}, frame),
                 qPrintable(view.errors()));
        QTRY_VERIFY(image(view)->isReady());
        // Fractions round up: a side of 17 at a density of 1.5 is 25.5, so 26 pixels. The cap
        // applies after scaling, so a high density cannot exceed it either.
        const int expected =
            std::min(qCeil(side * view.devicePixelRatio()), FileIconCache::maxPixelSize);
        QCOMPARE(image(view)->image().size(), QSize(expected, expected));
        QVERIFY(FileIconCache::shared().find(u"/srv/sized.txt"_qs, expected).has_value());
    }

    // An icon laid out after it is created loads once it has a size, and
    // loads again only when it is shown larger than it was loaded.
    void anIconLoadsForTheSizeItIsLaidOutAt() {
        // Follows one icon through four states: no size, 20 by 20, 40 by 40 and back down to 10 by
        // 10. Only the first real size and the growth may cause a load.
        const QString source = u"/home/user/later.txt"_qs;
        QmlViewFixture view;
        ViewKitServices::install(view.engine(), m_icons);
        QVERIFY2(
            view.load(
                "import QtQuick\nimport Orv.ViewKit\n"
                "Item { AsyncFileIcon { objectName: 'frame'; source: '/home/user/later.txt' } }",
                {}, QSize(80, 80)),
            qPrintable(view.errors()));
        QQuickItem* frame = view.find(u"frame"_qs);
        QVERIFY(frame);
        // Relies on the image being the second child of AsyncFileIcon; if the children are
        // reordered, the cast gives null and the next check fails.
        auto* icon = qobject_cast<FileIconImage*>(frame->childItems().at(1));
        QVERIFY(icon);
        Orv::Testing::runPostedEvents();
        // Without a size there is no pixel size to load for, so a source alone must not start
        // anything.
        QVERIFY(m_icons->loads().isEmpty());
        QVERIFY(!icon->isReady());

        const qreal density = view.devicePixelRatio();
        frame->setSize(QSizeF(20, 20));
        QTRY_VERIFY(icon->isReady());
        QCOMPARE(icon->image().width(), qCeil(20 * density));
        QCOMPARE(m_icons->loads(), QStringList{source});

        // Larger: the small picture stays until the larger one comes.
        m_icons->holdLoads();
        // With the larger load held, there is time to see what the icon shows in between.
        frame->setSize(QSizeF(40, 40));
        QTRY_COMPARE(m_icons->heldCount(), 1);
        QVERIFY(icon->isReady());
        QCOMPARE(icon->image().width(), qCeil(20 * density));
        m_icons->release(source);
        QTRY_COMPARE(icon->image().width(), qCeil(40 * density));

        // Smaller: the frame scales the picture down; nothing loads.
        frame->setSize(QSizeF(10, 10));
        // That nothing loads can only be checked after events and pool have run dry; an earlier
        // look could miss a load about to start.
        Orv::Testing::runPostedEvents();
        FileIconCache::loaderPool().waitForDone();
        // One load for size 20 and one for 40. The extra parentheses keep the comma inside the
        // braces from splitting the macro's arguments.
        QCOMPARE(m_icons->loads(), (QStringList{source, source}));
        QCOMPARE(icon->image().width(), qCeil(40 * density));
    }

    // Icons that come in together reach the window a share per frame, and
    // every one of them arrives.
    void loadedIconsShowABoundedSharePerFrame() {
        m_icons->holdLoads();
        QmlViewFixture grid;
        const QList<FileIconImage*> images = showGrid(grid, u"/burst"_qs, 200);
        QCOMPARE(images.size(), 200);
        // Each held load blocks one worker, so the number held stops at the pool's thread count
        // while the other requests wait in the queue.
        QTRY_COMPARE(m_icons->heldCount(), int(FileIconCache::loaderPool().maxThreadCount()));
        const auto readyCount = [&images] {
            return int(std::count_if(images.cbegin(), images.cend(),
                                     [](const FileIconImage* image) { return image->isReady(); }));
        };
        // The scene graph reads the items at each frame's start: what is new
        // since the last is what the frame draws anew.
        int readyAtLastFrame = 0;
        // The largest growth between two frames. If 12 icons are ready at one frame and 30 at the
        // next, the shares are 12 and 18, and this holds 18.
        int mostInOneFrame = 0;
        QObject frames; // goes before what the counting reads
        // The scene graph emits this signal while the GUI thread is blocked, so a direct
        // connection counts the items exactly as the frame will take them. A queued call would run
        // later and mix up the shares of several frames.
        QObject::connect(
            grid.window(), &QQuickWindow::beforeSynchronizing, &frames,
            [&] {
                const int ready = readyCount();
                mostInOneFrame = std::max(mostInOneFrame, ready - readyAtLastFrame);
                readyAtLastFrame = ready;
            },
            Qt::DirectConnection);
        m_icons->releaseAll();
        QTRY_COMPARE(readyCount(), 200);
        // Ready icons are not yet counted icons: this waits for the frame that takes the last of
        // them, or the final share would be missing from the maximum.
        QTRY_COMPARE(readyAtLastFrame, 200);
        QVERIFY2(mostInOneFrame <= FileIconImage::newIconsPerFrame,
                 qPrintable(QString::number(mostInOneFrame)));
        QVERIFY(mostInOneFrame > 0);
    }

    void sourcesPickTheLoad_data() {
        QTest::addColumn<QString>("source");
        // Names the request whose colour the fake paints: a path stands for itself, "app:" marks
        // an application's icon and "theme:" a named theme icon.
        QTest::addColumn<QString>("answeredBy");
        QTest::newRow("file path") << u"/opt/report.odt"_qs << u"/opt/report.odt"_qs;
        QTest::newRow("application")
            << u"bundle:org.gnome.Nautilus"_qs << u"app:org.gnome.Nautilus"_qs;
        QTest::newRow("aliased identifier")
            << u"bundle:com.apple.calculator"_qs << u"theme:accessories-calculator"_qs;
    }
    void sourcesPickTheLoad() {
        QFETCH(QString, source);
        QFETCH(QString, answeredBy);
        QmlViewFixture view;
        QVERIFY(showIcon(view, source));
        QTRY_VERIFY(image(view)->isReady());
        QCOMPARE(centreColor(image(view)->image()), FakeDesktopIcons::colorFor(answeredBy));
        // The icon is cached under the source the view asked for, not under the name that answered
        // it.
        QVERIFY(FileIconCache::shared().find(source, shownSide(view)).has_value());
    }

    void anAliasMissingFromTheThemeFallsBackToTheApplication() {
        // With no theme icons at all, the aliased name cannot be found and the load has to go on
        // to the application's own icon. The load is called directly here, without a view.
        m_icons->setThemeIcons({});
        const QImage image = FileIconCache::load(u"bundle:com.apple.finder"_qs, *m_icons);
        QCOMPARE(centreColor(image), FakeDesktopIcons::colorFor(u"app:com.apple.finder"_qs));
    }

    void theCacheKeepsTheMostRecentlyUsed() {
        FileIconCache& cache = FileIconCache::shared();
        // Fills the cache exactly to its capacity, with /f/0 the oldest entry. Looking up /f/0
        // makes it the newest, so the next insert pushes out /f/1 instead.
        for (int i = 0; i < FileIconCache::capacity; ++i)
            cache.insert(u"/f/"_qs + QString::number(i), solidImage(Qt::red));
        QVERIFY(cache.find(u"/f/0"_qs)); // now the most recently used
        cache.insert(u"/f/new"_qs, solidImage(Qt::blue));
        QCOMPARE(cache.count(), FileIconCache::capacity);
        QVERIFY(cache.find(u"/f/0"_qs));
        QVERIFY(!cache.find(u"/f/1"_qs));
        QVERIFY(cache.find(u"/f/new"_qs));
    }

    void anEmptySourceShowsThePlaceholder() {
        QmlViewFixture view;
        QVERIFY(showIcon(view, QString()));
        Orv::Testing::runPostedEvents();
        QVERIFY(!image(view)->isReady());
        QVERIFY(view.find(u"orv.fileIcon.placeholder"_qs)->isVisible());
        // An empty source must not even reach the desktop, rather than fail there.
        QVERIFY(m_icons->loads().isEmpty());
    }

private:
    // The services go into the engine before the view loads, so that the item finds the fake from
    // the start. The result is returned for the caller to check, since a failing QVERIFY in here
    // would only leave this helper and not the test.
    bool showIcon(QmlViewFixture& view, const QString& source) {
        ViewKitServices::install(view.engine(), m_icons);
        // The 30 by 30 frame and the 30 in shownSide belong together; changing one alone makes the
        // cache lookups use the wrong size.
        const bool loaded = view.load(iconView, {{u"source"_qs, source}}, QSize(30, 30));
        if (!loaded)
            qWarning().noquote() << view.errors();
        return loaded;
    }
    // Shows `count` icons of files in `folder`, 4 by 4 points, 20 to a row;
    // returns their images, in order (none when the grid does not load).
    QList<FileIconImage*> showGrid(QmlViewFixture& grid, const QString& folder, int count) {
        ViewKitServices::install(grid.engine(), m_icons);
        const QByteArray qml = "import QtQuick\nimport Orv.ViewKit\n"
                               "Grid { columns: 20; Repeater { model: Array.from({length: " +
                               QByteArray::number(count) + "}, (_, i) => '" + folder.toUtf8() +
                               "/file-' + i); AsyncFileIcon { required property string modelData;"
                               " width: 4; height: 4; source: modelData } } }";
        // The row count rounds up: 300 icons need (300 + 19) / 20 = 15 rows, so a view 60 high;
        // 200 icons need 10 rows, so 40.
        if (!grid.load(qml, {}, QSize(80, 4 * ((count + 19) / 20)))) {
            qWarning().noquote() << grid.errors();
            return {};
        }
        QList<FileIconImage*> images;
        // The grid's children include the Repeater itself, which has no image among its children
        // and so adds nothing to the list.
        for (QQuickItem* icon : grid.root()->childItems()) {
            for (QQuickItem* child : icon->childItems()) {
                if (auto* image = qobject_cast<FileIconImage*>(child))
                    images.append(image);
            }
        }
        return images;
    }
    // The side, in device pixels, of an icon shown in `showIcon`'s frame.
    static int shownSide(const QmlViewFixture& view) { return qCeil(30 * view.devicePixelRatio()); }
    static FileIconImage* image(const QmlViewFixture& view) {
        return qobject_cast<FileIconImage*>(view.find(u"orv.fileIcon.image"_qs));
    }
    static QImage solidImage(QColor color) {
        QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
        image.fill(color);
        return image;
    }

    // Shared with the services of each view's engine; init() puts a new fake here for each test.
    std::shared_ptr<FakeDesktopIcons> m_icons;
};

ORV_GUI_TEST_MAIN(FileIconsTest)
#include "tst_FileIcons.moc"
