// SPDX-License-Identifier: GPL-3.0-or-later
// The clipboard rows: in the launcher's result list over a real search model
// (paging through the load-more row), and one at a time (tiles, thumbnails,
// subtitles, plain text, colours), with screenshots.

#include "../ClipboardStoreFixture.h"
#include "Clipboard/ClipboardInstall.h"
#include "Clipboard/Rows/ClipboardRowValues.h"
#include "Clipboard/Rows/ClipboardViewServices.h"
#include "Clipboard/Search/ClipboardEntryResult.h"
#include "Clipboard/Search/ClipboardSearchProvider.h"
#include "LauncherViews/LauncherSearch.h"
#include "LauncherViews/ResultListModel.h"
#include "OrvTest.h"
#include "Platform/fake/FakeClipboard.h"
#include "Platform/fake/FakeDesktopIcons.h"
#include "Platform/fake/FakePasteKeystroke.h"
#include "Platform/linux/FreedesktopIcons.h"
#include "QmlViewFixture.h"
#include "ResultListRows.h"
#include "SearchFakes.h"
#include "ViewKit/FileIconCache.h"
#include "ViewKit/LauncherPalette.h"
#include "ViewKit/ViewKitServices.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QQuickItem>
#include <QScopeGuard>
#include <QSemaphore>
#include <QThreadPool>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own heap (GCC ships no header for it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

Q_DECLARE_METATYPE(Orv::ClipboardEntry)

Q_IMPORT_QML_PLUGIN(Orv_ClipboardPlugin)
Q_IMPORT_QML_PLUGIN(Orv_LauncherViewsPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)

using namespace Orv;
using namespace Orv::Testing;
using namespace Qt::StringLiterals;

namespace {

// The harness clock's moment.
const QDateTime now(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);

// Rows as wide as a result list, stacked on the panel's background; each
// item of `results` is drawn by the renderer its key names.
const QByteArray rowsSheet = R"(
import QtQuick
import Orv.Clipboard
import Orv.ViewKit
Rectangle {
    id: sheet
    required property var results
    property int selectedIndex: -1
    color: LauncherPalette.dark ? "#1e1e1e" : "#ececec"
    implicitWidth: 680
    implicitHeight: column.implicitHeight + 12
    Column {
        id: column
        x: 8
        y: 6
        width: sheet.width - 16
        spacing: 2
        Repeater {
            model: sheet.results
            delegate: Loader {
                required property var modelData
                required property int index
                width: column.width
                Component.onCompleted: {
                    const key = modelData.rendererKey
                    const url = key === "orvClipboardEntry" ? "qrc:/qt/qml/Orv/ViewKit/ModeEntryRow.qml"
                              : key === "orvClipboardLoadMore"
                                ? "qrc:/qt/qml/Orv/Clipboard/ClipboardLoadMoreRow.qml"
                                : "qrc:/qt/qml/Orv/Clipboard/ClipboardRow.qml"
                    setSource(url,
                              { result: modelData, selected: index === sheet.selectedIndex })
                }
            }
        }
    }
}
)";

// One row of each kind on its own, whose result the test may replace.
const QByteArray rowSheet = R"(
import QtQuick
import Orv.Clipboard
Item {
    id: sheet
    required property var result
    property bool selected: false
    implicitWidth: 520
    implicitHeight: row.implicitHeight
    ClipboardRow {
        id: row
        width: sheet.width
        result: sheet.result
        selected: sheet.selected
    }
}
)";

// Bytes the program's heap holds in use (not what it keeps free).
size_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

QRgb colorOf(const QObject* item, const char* property = "color") {
    return item->property(property).value<QColor>().rgba();
}

QColor withAlpha(QColor color, qreal alpha) {
    color.setAlphaF(float(alpha));
    return color;
}

// What the result list hands a renderer for `result`.
QVariantMap resultMap(const SearchResult& result) {
    return ResultListModel::resultMap(result);
}

QVariantMap entryMap(const ClipboardEntry& entry, const QString& title = {}) {
    return resultMap(ClipboardEntryResult(entry, title.isEmpty() ? entry.displayTitle() : title));
}

// A PNG of one colour.
QByteArray solidPng(QSize size, QColor color) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A real search model with the clipboard installed, its store, the
// launcher's list model and a view whose engine has the rows' services.
struct RowsFixture : SearchHarness {
    std::unique_ptr<ClipboardStore> storeOwner = std::make_unique<ClipboardStore>(clock);
    ClipboardStore& store = *storeOwner;
    FakeClipboard clipboard;
    FakePasteKeystroke keystroke;
    std::shared_ptr<ClipboardSearchProvider> provider = installClipboard(
        contributions, commands, store, PasteServices{clipboard, keystroke, clock, [] {}, {}});
    LauncherSearch search{model, contributions};
    std::unique_ptr<QmlViewFixture> view = std::make_unique<QmlViewFixture>();

    RowsFixture() {
        if (!QTest::qWaitFor([this] { return !store.isLoading(); }, 5000))
            qFatal("the clipboard history did not load");
        provider->setSearchModel(&model);
        ViewKitServices::install(view->engine(), std::make_shared<FakeDesktopIcons>());
        ClipboardViewServices::install(view->engine(), store, commands, clock);
    }

    ~RowsFixture() {
        view.reset();
        // Thumbnails and listings still running resume on the main thread.
        QThreadPool::globalInstance()->waitForDone();
        drainEventLoop();
    }

    void fill(const QList<ClipboardEntry>& entries) {
        for (auto it = entries.crbegin(); it != entries.crend(); ++it)
            store.add(*it);
    }

    bool loadList() {
        return view->load("import Orv.LauncherViews\nResultList { width: 680 }",
                          {{u"search"_s, QVariant::fromValue(&search)}}, QSize(680, 700));
    }

    // The list's rows drawn by each clipboard renderer.
    int entryRows() const { return visibleCount(u"orv.clipboard.row"_s); }
    int loadMoreRows() const { return visibleCount(u"orv.loadMoreRow"_s); }
    // Drawn in the window: bodies the list keeps for later rows wait
    // outside its scene.
    int visibleCount(const QString& name) const {
        const QList<QQuickItem*> items = view->findAll(name);
        return int(std::count_if(items.begin(), items.end(), [](QQuickItem* item) {
            return item->window() && item->isVisible();
        }));
    }

    // Rows made from now on are made as in the panel: those out of view in
    // the engine's idle time.
    void makeRowsInIdleTime() {
        view->engine().setIncubationController(view->window()->incubationController());
    }

    // Waits until the model has stopped searching and nothing it started is
    // left: no listing on a worker, no row whose renderer is still to be made
    // (its file may load on the engine's loader thread), no load more queued.
    bool settle() {
        const auto idle = [this] {
            // Idle time as between a display's frames: while anything
            // animates, the window makes waiting rows only after a frame it
            // drew, and the offscreen window draws only when asked.
            if (QQmlIncubationController* rows = view->engine().incubationController())
                rows->incubateFor(5);
            return !model.isSearching() && !rows().nearViewPending();
        };
        // Each round's bound is for a starved machine: under a sanitizer and
        // a load of 20 the rows of two pages took more than 5 s of 5 ms turns.
        for (int round = 0; round < 20; ++round) {
            if (!QTest::qWaitFor(idle, 30000))
                return false;
            QThreadPool::globalInstance()->waitForDone();
            drainEventLoop();
            if (idle())
                return true;
        }
        return false;
    }

    void type(const QString& text) {
        model.setQuery(text);
        model.scheduleSearch();
    }

    ResultListRows rows() const { return ResultListRows(*view); }
};

// The test's own folders, made before the store reads its file.
struct PrivateFolders {
    StoreTestEnvironment environment;
};

// Rows alone, over the same services; what the load-more row runs is
// recorded.
struct RowFixture : PrivateFolders, ClipboardStoreFixture {
    CommandRegistry commands;
    std::shared_ptr<RecordingCommand> loadMore =
        std::make_shared<RecordingCommand>(CommandID(u"orv.clipboard.loadMore"_s));
    std::unique_ptr<QmlViewFixture> view = std::make_unique<QmlViewFixture>();

    explicit RowFixture(
        std::shared_ptr<DesktopIcons> icons = std::make_shared<FakeDesktopIcons>()) {
        clock.setNow(now);
        commands.registerCommand(loadMore);
        ViewKitServices::install(view->engine(), std::move(icons));
        ClipboardViewServices::install(view->engine(), store, commands, clock);
    }
    ~RowFixture() {
        view.reset();
        QThreadPool::globalInstance()->waitForDone();
        drainEventLoop();
    }

    bool load(const QVariantMap& result, bool selected = false) {
        return view->load(rowSheet, {{u"result"_s, result}, {u"selected"_s, selected}});
    }
    QQuickItem* item(const QString& name) const { return view->find(u"orv.clipboard."_s + name); }

    // The colour drawn at the middle of the tile.
    QColor tileCentre() {
        QQuickItem* tile = item(u"tile"_s);
        const QPointF centre = tile->mapToScene(tile->boundingRect().center());
        return view->grab().pixelColor((centre * view->devicePixelRatio()).toPoint());
    }
};

} // namespace

class ClipboardRowsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { FileIconCache::shared().clear(); }
    void cleanup() { FileIconCache::shared().clear(); }

    // Entering the mode over 95 entries shows a page and the load-more row,
    // which asks for the next page once the view nears it (the list makes
    // only the rows near its view); the list then holds 80 entries and the
    // same row, which asks no more. The same when rows out of view are made
    // after the frame.
    void enteringTheModeLoadsTheNextPageNearTheEnd_data() {
        QTest::addColumn<bool>("inIdleTime");
        QTest::newRow("rows made at once") << false;
        QTest::newRow("rows out of view made in idle time") << true;
    }
    void enteringTheModeLoadsTheNextPageNearTheEnd() {
        QFETCH(bool, inIdleTime);
        RowsFixture fixture;
        fixture.fill(numberedTexts(95, now));
        QVERIFY2(fixture.loadList(), qPrintable(fixture.view->errors()));
        if (inIdleTime)
            fixture.makeRowsInIdleTime();

        fixture.model.enterMode(fixture.provider->mode());
        QVERIFY(fixture.settle());
        QCOMPARE(fixture.provider->loadedCount(), 40);
        QCOMPARE(fixture.search.results()->count(), 41);
        QCOMPARE(fixture.loadMoreRows(), 0);

        fixture.rows().scrollToEnd();
        QVERIFY(fixture.settle());
        QCOMPARE(fixture.provider->loadedCount(), 80);
        QCOMPARE(fixture.search.results()->count(), 81);
        QCOMPARE(fixture.loadMoreRows(), 1);

        // Nothing more happens by itself, nor by reaching the end again.
        fixture.rows().scrollToEnd();
        QVERIFY(fixture.settle());
        QCOMPARE(fixture.provider->loadedCount(), 80);
    }

    // A letter takes the load-more row away (typed text never pages);
    // deleting it adds the row again, which loads one more page once the
    // view nears it, and no more.
    void typingAndDeletingAddsTheRowAgain_data() {
        enteringTheModeLoadsTheNextPageNearTheEnd_data();
    }
    void typingAndDeletingAddsTheRowAgain() {
        QFETCH(bool, inIdleTime);
        RowsFixture fixture;
        fixture.fill(numberedTexts(95, now));
        QVERIFY2(fixture.loadList(), qPrintable(fixture.view->errors()));
        if (inIdleTime)
            fixture.makeRowsInIdleTime();
        fixture.model.enterMode(fixture.provider->mode());
        QVERIFY(fixture.settle());
        fixture.rows().scrollToEnd();
        QVERIFY(fixture.settle());
        QCOMPARE(fixture.provider->loadedCount(), 80);

        fixture.type(u"entry 1"_s);
        QVERIFY(fixture.settle());
        QCOMPARE(fixture.loadMoreRows(), 0);
        // "entry 1", "entry 10" … "entry 19".
        QCOMPARE(fixture.entryRows(), 11);
        QCOMPARE(fixture.provider->loadedCount(), 80);

        fixture.type(QString());
        QVERIFY(fixture.settle());
        QCOMPARE(fixture.provider->loadedCount(), 80);
        fixture.rows().scrollToEnd();
        QVERIFY(fixture.settle());
        QCOMPARE(fixture.provider->loadedCount(), 120);
        QCOMPARE(fixture.search.results()->count(), 95);
        QCOMPARE(fixture.loadMoreRows(), 0);
    }

    // Searching again and again holds the heap where the first searches left
    // it. Each query filters the history to a few rows and each cleared one
    // shows the whole first page again, as a user types and deletes; every
    // search ends in a frame. The suite runs this under each scene graph,
    // the GPU one among them, which keeps every batch it ever made at the
    // largest size it held: rows merged into page-sized batches made the
    // heap grow with every search (about 40 kB a search here, hundreds of
    // megabytes over a long session with a real history).
    void searchesKeepTheHeapFlat() {
        RowsFixture fixture;
        QList<ClipboardEntry> texts;
        for (int i = 0; i < 200; ++i)
            texts.append(textEntry(
                u"entry %1: const qreal top = view->contentY() - spacing * rows.count();"_s.arg(i),
                now.addSecs(-60 * i)));
        fixture.fill(texts);
        QVERIFY2(fixture.loadList(), qPrintable(fixture.view->errors()));
        fixture.model.enterMode(fixture.provider->mode());
        QVERIFY(fixture.settle());
        const auto search = [&fixture](int round) {
            fixture.type(round % 2 ? u"entry %1"_s.arg(round % 10) : QString());
            if (!QTest::qWaitFor([&fixture] { return !fixture.model.isSearching(); }, 30000))
                return false;
            QThreadPool::globalInstance()->waitForDone();
            drainEventLoop();
            fixture.view->grab();
            return true;
        };
        int round = 1;
        for (; round <= 20; ++round)
            QVERIFY2(search(round), qPrintable(u"search %1"_s.arg(round)));
        const size_t settled = heapInUse();
        for (; round <= 120; ++round)
            QVERIFY2(search(round), qPrintable(u"search %1"_s.arg(round)));
        const size_t after = heapInUse();
        qInfo("heap in use: %zu kB after 20 searches, %zu kB after 120", settled / 1024,
              after / 1024);
        QVERIFY2(after < settled + 2 * 1024 * 1024, "the heap grows with each search");
    }

    // The list keeps an entry's row when the mode is left and draws the
    // entry with it again when the mode comes back: the age is told afresh,
    // as for a row made then.
    void aKeptRowTellsTheAgeAfresh() {
        RowsFixture fixture;
        const QDateTime copied = fixture.clock.now().addSecs(-60);
        fixture.fill({textEntry(u"a"_s, copied)});
        QVERIFY2(fixture.loadList(), qPrintable(fixture.view->errors()));
        const auto shownRow = [&]() -> QQuickItem* {
            for (QQuickItem* row : fixture.view->findAll(u"orv.clipboard.row"_s)) {
                if (row->isVisible())
                    return row;
            }
            return nullptr;
        };
        const auto subtitle = [&] {
            return shownRow()
                ->findChild<QQuickItem*>(u"orv.clipboard.row.subtitle"_s)
                ->property("text")
                .toString();
        };
        const auto told = [&] {
            return ClipboardRowValues::compose(u"Text"_s, copied, false, fixture.clock.now());
        };

        fixture.model.enterMode(fixture.provider->mode());
        QVERIFY(fixture.settle());
        QCOMPARE(fixture.entryRows(), 1);
        const QPointer<QQuickItem> first = shownRow();
        QCOMPARE(subtitle(), told());
        // The bodies the list makes ahead from its first rows on are made
        // before the row goes, so its body is the latest kept.
        QVERIFY(QTest::qWaitFor(
            [&] {
                if (QQmlIncubationController* rows = fixture.view->engine().incubationController())
                    rows->incubateFor(5);
                return fixture.view->root()->property("bodiesMadeAhead").toBool();
            },
            30000));

        fixture.model.exitMode();
        QVERIFY(fixture.settle());
        QCOMPARE(fixture.entryRows(), 0);
        fixture.clock.advance(std::chrono::hours(2));
        fixture.model.enterMode(fixture.provider->mode());
        QVERIFY(fixture.settle());
        QCOMPARE(shownRow(), first.data());
        QCOMPARE(subtitle(), told());
        QVERIFY(subtitle().contains(u"2 hr."_s));
    }

    // Each renderer draws its own result type only, and takes no room for
    // another.
    void otherResultsDrawNothing_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("name");
        QTest::newRow("mode entry") << u"ModeEntryRow"_s << u"orv.modeEntryRow"_s;
        QTest::newRow("entry") << u"ClipboardRow"_s << u"orv.clipboard.row"_s;
        QTest::newRow("load more") << u"ClipboardLoadMoreRow"_s << u"orv.loadMoreRow"_s;
    }
    void otherResultsDrawNothing() {
        QFETCH(QString, file);
        QFETCH(QString, name);
        RowFixture fixture;
        const QVariantMap other{{u"id"_s, u"calculator:1+1=2"_s},
                                {u"title"_s, u"1+1 = 2"_s},
                                {u"rendererKey"_s, u"calculator"_s},
                                {u"rowData"_s, QVariant()}};
        const QByteArray qml =
            "import Orv.Clipboard\nimport Orv.ViewKit\n" + file.toUtf8() + " { width: 520 }";
        QVERIFY2(fixture.view->load(qml, {{u"result"_s, other}, {u"selected"_s, true}}),
                 qPrintable(fixture.view->errors()));
        QQuickItem* row = fixture.view->find(name);
        QVERIFY(!row->isVisible());
        QCOMPARE(row->implicitHeight(), 0.0);
        // Nor does the load-more row load anything.
        drainEventLoop();
        QVERIFY(fixture.loadMore->runs.isEmpty());
    }

    // The tile by kind: a text's symbol, a file's icon (or "doc" without a
    // path), and the subtitle's kind, age and pin.
    void tilesAndSubtitles_data() {
        QTest::addColumn<ClipboardEntry>("entry");
        QTest::addColumn<QString>("shownTile");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<bool>("pin");
        QTest::newRow("text") << textEntry(u"hello"_s, now.addSecs(-7200)) << u"placeholder"_s
                              << u"Text · 2 hr. ago"_s << false;
        ClipboardEntry pinned = textEntry(u"kept"_s, now.addSecs(-300), true);
        QTest::newRow("pinned text")
            << pinned << u"placeholder"_s << u"Text · 5 min. ago · Pinned"_s << true;
        QTest::newRow("file") << fileEntry(u"/tmp/report.pdf"_s, now.addDays(-3)) << u"fileIcon"_s
                              << u"File · 3 days ago"_s << false;
        ClipboardEntry noPath = fileEntry(u"/x"_s, now.addDays(-14));
        noPath.text = std::nullopt;
        QTest::newRow("file without a path")
            << noPath << u"document"_s << u"File · 2 wk. ago"_s << false;
        QTest::newRow("image not loaded")
            << imageEntry(u"00000000-0000-0000-0000-000000000001.png"_s, now.addSecs(-30), true)
            << u"placeholder"_s << u"Image · 30 sec. ago · Pinned"_s << true;
    }
    void tilesAndSubtitles() {
        QFETCH(ClipboardEntry, entry);
        QFETCH(QString, shownTile);
        QFETCH(QString, subtitle);
        QFETCH(bool, pin);
        RowFixture fixture;
        QVERIFY2(fixture.load(entryMap(entry)), qPrintable(fixture.view->errors()));

        QCOMPARE(fixture.item(u"row.subtitle"_s)->property("text").toString(), subtitle);
        QCOMPARE(fixture.item(u"pin"_s)->isVisible(), pin);
        // A file's tiles are made for files only: one not made is not shown.
        for (const QString& tile : {u"placeholder"_s, u"fileIcon"_s, u"document"_s}) {
            QQuickItem* item = fixture.item(u"tile."_s + tile);
            QVERIFY2((item && item->isVisible()) == (tile == shownTile), qPrintable(tile));
        }
        if (shownTile == u"placeholder"_s) {
            const QString symbol =
                entry.kind == ClipboardEntry::Kind::Image ? u"photo"_s : u"text.alignleft"_s;
            QCOMPARE(fixture.item(u"tile.symbol"_s)->property("name").toString(), symbol);
        }
        if (shownTile == u"fileIcon"_s) {
            QCOMPARE(fixture.item(u"tile.fileIcon"_s)->property("source").toString(),
                     entry.text.value());
        }
    }

    // The age is told when the row is made: time passing does not change it.
    void theAgeIsToldWhenTheRowIsMade() {
        RowFixture fixture;
        QVERIFY2(fixture.load(entryMap(textEntry(u"a"_s, now.addSecs(-60)))),
                 qPrintable(fixture.view->errors()));
        fixture.clock.advance(std::chrono::hours(5));
        QCoreApplication::processEvents();
        QCOMPARE(fixture.item(u"row.subtitle"_s)->property("text").toString(),
                 u"Text · 1 min. ago"_s);
    }

    // Clipboard text is shown as typed, markup and entities included.
    void textIsShownAsTyped() {
        RowFixture fixture;
        const QString text = u"<b>bold</b> &amp; <a href=\"x\">link</a>"_s;
        QVERIFY2(fixture.load(entryMap(textEntry(text, now))), qPrintable(fixture.view->errors()));
        QQuickItem* title = fixture.item(u"row.title"_s);
        QCOMPARE(title->property("text").toString(), text);
        QCOMPARE(title->property("textFormat").toInt(), int(Qt::PlainText));
        QCOMPARE(fixture.item(u"row.subtitle"_s)->property("textFormat").toInt(),
                 int(Qt::PlainText));
    }

    // A thumbnail already in the store's cache is in the row's first frame,
    // with no placeholder.
    void aCachedThumbnailIsInTheFirstFrame() {
        RowFixture fixture;
        const ClipboardEntry image = fixture.storedImage(solidPng({64, 40}, Qt::red), now);
        fixture.store.add(image);
        QTRY_VERIFY(fixture.store.isImageCached(image.imageRelativePath.value()));

        QVERIFY2(fixture.load(entryMap(image)), qPrintable(fixture.view->errors()));
        QVERIFY(fixture.item(u"thumbnail"_s)->property("ready").toBool());
        QVERIFY(!fixture.item(u"tile.placeholder"_s)->isVisible());
        QCOMPARE(fixture.tileCentre().rgb(), QColor(Qt::red).rgb());
    }

    // A thumbnail made after the row was given another entry is not shown on
    // it: the first image's answer comes, the second's file is gone, and the
    // placeholder stays.
    void aLateThumbnailIsDropped() {
        RowFixture fixture;
        const ClipboardEntry first = fixture.storedImage(solidPng({40, 40}, Qt::red), now);
        const ClipboardEntry second = fixture.storedImage(solidPng({40, 40}, Qt::blue), now);
        QVERIFY(QFile::remove(fixture.store.imagesDir() + u'/' + *second.imageRelativePath));
        QVERIFY(!fixture.store.isImageCached(*first.imageRelativePath));

        // Every worker is held, so the first thumbnail is made only once the
        // row shows the second entry.
        QThreadPool& pool = *QThreadPool::globalInstance();
        QSemaphore held;
        const int workers = pool.maxThreadCount();
        for (int worker = 0; worker < workers; ++worker)
            pool.start([&held] { held.acquire(); });
        auto release = qScopeGuard([&] { held.release(workers); });
        QVERIFY2(fixture.load(entryMap(first)), qPrintable(fixture.view->errors()));
        QQuickItem* thumbnail = fixture.item(u"thumbnail"_s);
        QVERIFY(!thumbnail->property("ready").toBool());
        fixture.view->root()->setProperty("result", entryMap(second));
        QCOMPARE(thumbnail->property("imageName").toString(), *second.imageRelativePath);
        release.dismiss();
        held.release(workers);

        QTRY_VERIFY(fixture.store.isImageCached(*first.imageRelativePath));
        QThreadPool::globalInstance()->waitForDone();
        drainEventLoop();
        QVERIFY(!thumbnail->property("ready").toBool());
        QVERIFY(fixture.item(u"tile.placeholder"_s)->isVisible());
        QCOMPARE(fixture.item(u"tile.symbol"_s)->property("name").toString(), u"photo"_s);
    }

    // A thumbnail not cached yet replaces the placeholder once made.
    void aThumbnailNotCachedReplacesThePlaceholder() {
        RowFixture fixture;
        const ClipboardEntry image = fixture.storedImage(solidPng({30, 90}, Qt::green), now);
        QVERIFY(!fixture.store.isImageCached(*image.imageRelativePath));
        QVERIFY2(fixture.load(entryMap(image)), qPrintable(fixture.view->errors()));
        QTRY_VERIFY(fixture.item(u"thumbnail"_s)->property("ready").toBool());
        // Made by the store, which keeps it for the next row.
        QVERIFY(fixture.store.isImageCached(*image.imageRelativePath));
        QVERIFY(!fixture.item(u"tile.placeholder"_s)->isVisible());
        QCOMPARE(fixture.tileCentre().rgb(), QColor(Qt::green).rgb());
    }

    // Sizes and fonts of the entry row.
    void entryRowLayout() {
        RowFixture fixture;
        QVERIFY2(fixture.load(entryMap(textEntry(u"hello"_s, now, true))),
                 qPrintable(fixture.view->errors()));
        QQuickItem* row = fixture.item(u"row"_s);
        QQuickItem* tile = fixture.item(u"tile"_s);
        QQuickItem* title = fixture.item(u"row.title"_s);
        QQuickItem* pin = fixture.item(u"pin"_s);
        const QRectF tileRect = tile->mapRectToItem(row, tile->boundingRect());
        const QRectF titleRect = title->mapRectToItem(row, title->boundingRect());
        const QRectF pinRect = pin->mapRectToItem(row, pin->boundingRect());
        QCOMPARE(tileRect.size(), QSizeF(36, 36));
        QCOMPARE(tileRect.left(), 10.0);
        QCOMPARE(tileRect.top(), 7.0);
        QCOMPARE(row->height(), 36.0 + 14);
        QCOMPARE(titleRect.left(), tileRect.right() + 12);
        QCOMPARE(pinRect.size(), QSizeF(10, 10));
        QCOMPARE(pinRect.right(), row->width() - 10);
        QVERIFY(pinRect.left() - titleRect.right() >= 8);
        QCOMPARE(title->property("font").value<QFont>().pixelSize(), 14);
        QCOMPARE(title->property("font").value<QFont>().weight(), QFont::Medium);
        QCOMPARE(title->property("elide").toInt(), int(Qt::ElideRight));
        QCOMPARE(fixture.item(u"row.subtitle"_s)->property("font").value<QFont>().pixelSize(), 11);
    }

    // The entry row takes the palette's selection; the mode-entry and
    // load-more rows only the accent, at 0.25 and 0.12.
    void selectionColours_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("selected");
        QTest::newRow("light") << u"light"_s << false;
        QTest::newRow("light, selected") << u"light"_s << true;
        QTest::newRow("dark, selected") << u"dark"_s << true;
    }
    void selectionColours() {
        QFETCH(QString, theme);
        QFETCH(bool, selected);
        RowFixture fixture;
        LauncherPalette* palette = LauncherPalette::of(fixture.view->engine());
        palette->setThemeID(theme);
        const QVariantList results{
            resultMap(ModeEntryResult(
                ClipboardSearchProvider::modeEntry(ClipboardSearchProvider::makeMode(), 3))),
            entryMap(textEntry(u"hello"_s, now)),
            resultMap(LoadMoreResult(ClipboardSearchProvider::loadMoreRow()))};
        // Each row selected in turn, or none.
        for (int index = 0; index < results.size(); ++index) {
            QVERIFY2(fixture.view->load(rowsSheet, {{u"results"_s, results},
                                                    {u"selectedIndex"_s, selected ? index : -1}}),
                     qPrintable(fixture.view->errors()));
            const QString names[] = {u"orv.modeEntryRow"_s, u"orv.clipboard.row"_s,
                                     u"orv.loadMoreRow"_s};
            QQuickItem* background = fixture.view->find(names[index] + u".background"_s);
            QCOMPARE(background->property("radius").toDouble(), 6.0);
            if (!selected) {
                QCOMPARE(qAlpha(colorOf(background)), 0);
            } else if (index == 1) {
                QObject* border = background->property("border").value<QObject*>();
                QCOMPARE(colorOf(background), palette->selectionFill().rgba());
                QCOMPARE(colorOf(border), palette->selectionStroke().rgba());
                QCOMPARE(border->property("width").toDouble(), 1.0);
            } else {
                // The accent alone, with no edge.
                const qreal alpha = index == 0 ? 0.25 : 0.12;
                QCOMPARE(colorOf(background), withAlpha(palette->accent(), alpha).rgba());
            }
        }
    }

    // The mode-entry and load-more rows' fixed texts and symbols.
    void fixedTexts() {
        RowFixture fixture;
        const QVariantList results{
            resultMap(ModeEntryResult(
                ClipboardSearchProvider::modeEntry(ClipboardSearchProvider::makeMode(), 0))),
            resultMap(LoadMoreResult(ClipboardSearchProvider::loadMoreRow()))};
        QVERIFY2(fixture.view->load(rowsSheet, {{u"results"_s, results}}),
                 qPrintable(fixture.view->errors()));
        const auto text = [&](const QString& name) {
            return fixture.view->find(name)->property("text").toString();
        };
        const auto symbol = [&](const QString& name) {
            return fixture.view->find(name)->property("name").toString();
        };
        QCOMPARE(text(u"orv.modeEntryRow.title"_s), u"Clipboard History"_s);
        QCOMPARE(text(u"orv.modeEntryRow.hint"_s),
                 u"Press Tab to browse pasted text, files, and images"_s);
        QCOMPARE(text(u"orv.modeEntryRow.tab.label"_s), u"Tab"_s);
        QCOMPARE(symbol(u"orv.modeEntryRow.symbol"_s), u"doc.on.clipboard.fill"_s);
        QCOMPARE(fixture.view->find(u"orv.modeEntryRow.symbol"_s)->width(), 18.0);
        QCOMPARE(text(u"orv.loadMoreRow.label"_s), u"Scroll to load more…"_s);
        QCOMPARE(symbol(u"orv.loadMoreRow.icon"_s), u"arrow.down.circle"_s);
        // The load-more row's line is centred in the row.
        QQuickItem* row = fixture.view->find(u"orv.loadMoreRow"_s);
        QQuickItem* icon = fixture.view->find(u"orv.loadMoreRow.icon"_s);
        QQuickItem* label = fixture.view->find(u"orv.loadMoreRow.label"_s);
        const qreal left = icon->mapToItem(row, QPointF(0, 0)).x();
        const qreal right = label->mapToItem(row, QPointF(label->width(), 0)).x();
        QVERIFY(qAbs((left + right) / 2 - row->width() / 2) <= 1);
        // Made once, it loaded the next page once.
        drainEventLoop();
        QCOMPARE(fixture.loadMore->runs.size(), 1);
    }

    // Pictures to look at: a text, a file, an image and a pinned text over
    // the load-more row; the mode-entry row; a long title; light and dark
    // (at 2x under the "_2x" run).
    void screenshots_data() {
        QTest::addColumn<QString>("theme");
        QTest::newRow("light") << u"light"_s;
        QTest::newRow("dark") << u"dark"_s;
    }
    void screenshots() {
        QFETCH(QString, theme);
        RowFixture fixture(std::make_shared<FreedesktopIcons>());
        const QString documents = QDir::homePath() + u"/Documents"_s;
        QVERIFY(QDir().mkpath(documents));
        const QString report = documents + u"/Quarterly report.pdf"_s;
        QFile file(report);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4\n");
        file.close();
        const std::optional<QString> picture =
            QCoro::waitFor(fixture.store.saveImage(encodedImage({160, 100}, "png")));
        QVERIFY(picture);
        const QList<ClipboardEntry> entries{
            textEntry(u"ssh deploy@build-01.example.org 'systemctl restart orv-web'"_s,
                      now.addSecs(-40)),
            fileEntry(report, now.addSecs(-3 * 3600)),
            imageEntry(*picture, now.addDays(-1)),
            textEntry(u"Meeting notes: move the release to Thursday"_s, now.addDays(-9), true),
            textEntry(u"A copied paragraph far longer than the row, which goes on about the "
                      "weather, the release, the build machines and everything else that was "
                      "on the page when it was selected"_s,
                      now.addDays(-40)),
        };
        fixture.fill(entries);
        for (const ClipboardEntry& entry : entries) {
            if (entry.kind == ClipboardEntry::Kind::Image)
                QTRY_VERIFY(fixture.store.isImageCached(*entry.imageRelativePath));
        }
        QVariantList results;
        for (const ClipboardEntry& entry : fixture.store.entries())
            results.append(entryMap(entry));
        results.append(resultMap(LoadMoreResult(ClipboardSearchProvider::loadMoreRow())));

        LauncherPalette* palette = LauncherPalette::of(fixture.view->engine());
        palette->setThemeID(theme);
        QVERIFY2(fixture.view->load(rowsSheet, {{u"results"_s, results}, {u"selectedIndex"_s, 0}}),
                 qPrintable(fixture.view->errors()));
        palette->styleWindow(fixture.view->window());
        const QList<QQuickItem*> icons = fixture.view->findAll(u"orv.fileIcon.image"_s);
        const auto fileIconShown = [&] {
            return std::any_of(icons.begin(), icons.end(), [](QQuickItem* icon) {
                return icon->isVisible() && icon->property("ready").toBool();
            });
        };
        QTRY_VERIFY(fileIconShown());
        QVERIFY(!fixture.view->saveScreenshot(u"clipboard-mode-"_s + theme).isEmpty());

        const QVariantList root{resultMap(ModeEntryResult(
            ClipboardSearchProvider::modeEntry(ClipboardSearchProvider::makeMode(), 0)))};
        QVERIFY2(fixture.view->load(rowsSheet, {{u"results"_s, root}, {u"selectedIndex"_s, 0}}),
                 qPrintable(fixture.view->errors()));
        QVERIFY(!fixture.view->saveScreenshot(u"clipboard-entry-"_s + theme).isEmpty());
    }
};

ORV_GUI_TEST_MAIN(ClipboardRowsTest)
#include "tst_ClipboardRows.moc"
