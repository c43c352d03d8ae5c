// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Search/DefaultRowData.h"
#include "Core/Search/LoadMoreRowData.h"
#include "LauncherViews/ResultListModel.h"
#include "OrvTest.h"
#include "QmlViewFixture.h"
#include "RepaintedRegions.h"
#include "RowFakes.h"
#include "SearchFakes.h"
#include "ViewKit/LauncherPalette.h"

#include <QColor>
#include <QImage>
#include <QJSValue>
#include <QSignalSpy>

// Checks how a launcher result row draws itself: its badge, Return hint, icon, texts, the area it
// repaints, and how a list falls back to it. Most tests fill a ShownResult, hand it to load(),
// which turns it into the row's `result` property, and then read the drawn items back by object
// name. Tests about a kept row set `result` or `selected` on the live root instead, because
// another load() would stand for a newly made row. All of them share m_view, which init() replaces
// before every test and data row, so something must be loaded before any item is looked up.
Q_IMPORT_QML_PLUGIN(Orv_LauncherViewsPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)

using namespace Orv;
using namespace Orv::Testing;
using namespace Qt::StringLiterals;

namespace {

// The row is the root object here, so tests can read and set `result`, `selected`, `color` and
// `border` directly on m_view->root().
const QByteArray rowView = "import Orv.LauncherViews\nDefaultRowRenderer {}";

// The directory is read at run time. With ORV_SOURCE_DIR unset the path starts at /tests, and the
// QML files of the list test are not found.
QString sourceFile(const QString& name) {
    return qEnvironmentVariable("ORV_SOURCE_DIR") + u"/tests/LauncherViews/"_s + name;
}

} // namespace

// Qt Test runs each private slot as a test, once per row of its `_data` twin if it has one. The
// helpers sit in the plain private section so that they are not run as tests.
class DefaultRowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before each data row too, so a selection or text format changed by one row cannot reach
    // the next.
    void init() { m_view = viewWithFakeIcons(); }
    void cleanup() { m_view.reset(); }

    // The badge comes from the result's own `defaultRowData`; a row of
    // another renderer's data, or of none, has no badge.
    void unselectedRowsNameTheirKind_data() {
        QTest::addColumn<QVariant>("rowData");
        QTest::addColumn<QString>("badge");
        QTest::newRow("badged") << DefaultRowData::withBadge(u"Quit App"_s) << u"Quit App"_s;
        // The tags are expected back unchanged. The text property holds the same string whatever
        // the format, so the test also checks that the label's format is plain text.
        QTest::newRow("markup in the badge")
            << DefaultRowData::withBadge(u"<b>System</b>"_s) << u"<b>System</b>"_s;
        QTest::newRow("no badge") << QVariant::fromValue(DefaultRowData{}) << QString();
        QTest::newRow("no row data") << QVariant() << QString();
        QTest::newRow("another row's data")
            << QVariant::fromValue(LoadMoreRowData{.label = u"System"_s}) << QString();
    }
    void unselectedRowsNameTheirKind() {
        QFETCH(QVariant, rowData);
        QFETCH(QString, badge);
        ShownResult result(u"r"_s);
        result.shownRowData = rowData;
        QVERIFY2(load(result, false), qPrintable(m_view->errors()));
        // Visibility is compared on its own because badgeText() gives an empty string both for a
        // hidden badge and for a visible one without text.
        QCOMPARE(m_view->find(u"orv.defaultRow.badge"_s)->isVisible(), !badge.isEmpty());
        QCOMPARE(badgeText(), badge);
        QCOMPARE(m_view->find(u"orv.defaultRow.badgeLabel"_s)->property("textFormat").toInt(),
                 int(Qt::PlainText));
    }

    void theSelectedRowShowsTheReturnHint_data() {
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("actionTitle");
        QTest::addColumn<QString>("hint");
        QTest::newRow("system action") << u"System"_s << u"Open"_s << u"↵ Open"_s;
        // Without a kind of its own the row still shows the badge once selected, filled with the
        // hint; deselecting it must leave the badge text empty again.
        QTest::newRow("no kind badge") << QString() << u"Reveal"_s << u"↵ Reveal"_s;
        QTest::newRow("markup in the title")
            << u"Quit App"_s << u"<i>Quit</i>"_s << u"↵ <i>Quit</i>"_s;
    }
    void theSelectedRowShowsTheReturnHint() {
        QFETCH(QString, badge);
        QFETCH(QString, actionTitle);
        QFETCH(QString, hint);
        ShownResult result(u"r"_s);
        // An empty badge leaves the row data unset instead of storing a badge with empty text.
        if (!badge.isEmpty())
            result.shownRowData = DefaultRowData::withBadge(badge);
        result.actionTitle = actionTitle;
        QVERIFY2(load(result, true), qPrintable(m_view->errors()));
        // The hint takes the place of the kind in the same badge item: "System" gives way to "↵
        // Open" while the row is selected.
        QCOMPARE(badgeText(), hint);
        LauncherPalette* palette = LauncherPalette::of(m_view->engine());
        QCOMPARE(m_view->root()->property("color").value<QColor>(), palette->selectionFill());
        QCOMPARE(
            m_view->root()->property("border").value<QObject*>()->property("color").value<QColor>(),
            palette->selectionStroke());

        // Deselects the same live row, so fill and badge must follow the property and not just
        // their first value. The fill becomes fully transparent and the kind returns.
        m_view->root()->setProperty("selected", false);
        QCOMPARE(m_view->root()->property("color").value<QColor>().alpha(), 0);
        QCOMPARE(badgeText(), badge);
    }

    void everyIconKindHasItsDrawing_data() {
        QTest::addColumn<ResultIcon>("icon");
        QTest::addColumn<QString>("shown");
        // Qt Test requires the streamed type to match the column, so the sizes are written as 24.0
        // and 30.0; a plain 24 would be an int.
        QTest::addColumn<qreal>("size");
        QTest::newRow("symbol") << ResultIcon::systemSymbol(u"gearshape.fill"_s)
                                << u"orv.defaultRow.symbol"_s << 24.0;
        QTest::newRow("empty") << ResultIcon::empty() << u"orv.defaultRow.empty"_s << 30.0;
        QTest::newRow("tile") << ResultIcon::tile(u"sparkles"_s, TileTint::Mint)
                              << u"orv.defaultRow.tile"_s << 30.0;
        QTest::newRow("file") << ResultIcon::file(QUrl::fromLocalFile(u"/srv/notes.txt"_s))
                              << u"orv.defaultRow.file"_s << 30.0;
        // An application shares the drawing item of a file; the two differ only in the image
        // source checked at the end of the test.
        QTest::newRow("application") << ResultIcon::bundleIdentifier(u"org.gnome.Nautilus"_s)
                                     << u"orv.defaultRow.file"_s << 30.0;
        QTest::newRow("asset") << ResultIcon::asset(u"AgentClaude"_s) << u"orv.defaultRow.asset"_s
                               << 24.0;
    }
    void everyIconKindHasItsDrawing() {
        QFETCH(ResultIcon, icon);
        QFETCH(QString, shown);
        QFETCH(qreal, size);
        ShownResult result(u"r"_s);
        result.shownIcon = icon;
        // This test's asset is missing: the row says so in the log.
        if (icon.kind() == ResultIcon::Kind::Asset)
            QTest::ignoreMessage(
                QtWarningMsg,
                QRegularExpression(u"Cannot open: qrc:/orv/assets/AgentClaude.svg$"_s));
        // The expected warning has to be registered before the load that may cause it. Qt Test
        // also fails the test if that warning never comes.
        QVERIFY2(load(result, false), qPrintable(m_view->errors()));
        // Exactly the expected drawing may be visible. For files and applications `shown` is not
        // in this list, so all four must be hidden, and the file image is checked further down.
        for (const QString& drawing : {u"orv.defaultRow.symbol"_s, u"orv.defaultRow.empty"_s,
                                       u"orv.defaultRow.tile"_s, u"orv.defaultRow.asset"_s})
            QCOMPARE(m_view->find(drawing)->isVisible(), drawing == shown);
        QQuickItem* drawn = m_view->find(shown);
        if (icon.kind() == ResultIcon::Kind::Asset)
            QTRY_COMPARE(drawn->property("status").toInt(), 3); // Image.Error
        // The asset's image has failed by now, so its 24 by 24 is the size the row gives it and
        // not that of a picture.
        QCOMPARE(drawn->width(), size);
        QCOMPARE(drawn->height(), size);
        // The source tells the two kinds apart: a file passes its bare local path, an application
        // its identifier behind "bundle:".
        if (icon.kind() == ResultIcon::Kind::File ||
            icon.kind() == ResultIcon::Kind::BundleIdentifier) {
            auto* image = m_view->find(u"orv.fileIcon.image"_s);
            QVERIFY(image);
            QCOMPARE(image->property("source").toString(), icon.kind() == ResultIcon::Kind::File
                                                               ? u"/srv/notes.txt"_s
                                                               : u"bundle:org.gnome.Nautilus"_s);
        } else {
            // Stricter than being hidden: for the other kinds the file image must not exist at
            // all.
            QVERIFY(!m_view->find(u"orv.fileIcon.image"_s));
        }
    }

    void textsAreOneLineOfPlainText() {
        // The title has 224 characters, 14 of them in tags, which is far too long for a row 420
        // wide and so has to be cut.
        ShownResult result(u"r"_s, u"<b>Bold</b> & <i>co</i> "_s + QString(200, u'x'));
        QVERIFY2(load(result, false), qPrintable(m_view->errors()));
        QQuickItem* title = m_view->find(u"orv.defaultRow.title"_s);
        QCOMPARE(title->property("text").toString(), result.title());
        // Truncated and one line together show that the title is cut short and not wrapped.
        QVERIFY(title->property("truncated").toBool());
        QCOMPARE(title->property("lineCount").toInt(), 1);
        QVERIFY(!m_view->find(u"orv.defaultRow.subtitle"_s)->isVisible());
        // Drawn as rich text, the tags would vanish and the line be shorter.
        const qreal plainWidth = title->implicitWidth();
        title->setProperty("textFormat", int(Qt::RichText));
        QVERIFY(title->implicitWidth() < plainWidth);
    }

    void aSubtitleIsASecondLine() {
        ShownResult result(u"r"_s, u"Title"_s);
        result.shownSubtitle = u"/home/<user>/notes.txt"_s;
        QVERIFY2(load(result, false), qPrintable(m_view->errors()));
        QQuickItem* subtitle = m_view->find(u"orv.defaultRow.subtitle"_s);
        QVERIFY(subtitle->isVisible());
        QCOMPARE(subtitle->property("text").toString(), u"/home/<user>/notes.txt"_s);
        // y() is relative to an item's parent, so this tells the order on screen only while title
        // and subtitle share one parent.
        QVERIFY(subtitle->y() > m_view->find(u"orv.defaultRow.title"_s)->y());
    }

    // The list gives a kept row another result: the row repaints as one
    // rectangle rather than a piece for each text, icon and badge, which
    // the software scene graph unites and clips every node to at a cost that
    // grows with their number.
    void aRowGivenAnotherResultRepaintsAsOnePiece() {
        // Both results have a title, a subtitle and a badge, all with different texts, so every
        // one of these parts changes at once.
        ShownResult first(u"org.gnome.Terminal"_s, u"Terminal"_s);
        first.shownSubtitle = u"~/src/orv"_s;
        first.shownRowData = DefaultRowData::withBadge(u"Window"_s);
        ShownResult next(u"org.gnome.TextEditor"_s, u"Text Editor — notes.txt"_s);
        next.shownSubtitle = u"~/Documents"_s;
        next.shownRowData = DefaultRowData::withBadge(u"Application"_s);
        QVERIFY2(load(first, false), qPrintable(m_view->errors()));
        RepaintedRegions painted;
        const QRegion region = painted.by(*m_view->window(), [&] {
            m_view->root()->setProperty("result", ResultListModel::resultMap(next));
        });
        // The expected region is the whole view, at the size load() gives it; a change of that
        // size has to be made here as well.
        QCOMPARE(region, QRegion(0, 0, 420, 44));
        QCOMPARE(m_view->find(u"orv.defaultRow.title"_s)->property("text").toString(),
                 next.title());
    }

    // A kept row given another result redraws its tile only when the tile
    // looks different: a tile redrawn needlessly costs its antialiased
    // corners anew with every key. When it does look different it draws
    // exactly as a row made for that result.
    void aReboundRowRedrawsItsTileOnlyForAnotherLook_data() {
        QTest::addColumn<ResultIcon>("first");
        QTest::addColumn<ResultIcon>("next");
        QTest::addColumn<bool>("redrawn");
        const ResultIcon mint = ResultIcon::tile(u"sparkles"_s, TileTint::Mint);
        // Tint decides the look of the tile's background: a new symbol on mint must leave the
        // gradient alone, while the same symbol on red must restyle it.
        QTest::newRow("same tint, another symbol")
            << mint << ResultIcon::tile(u"checklist"_s, TileTint::Mint) << false;
        QTest::newRow("another tint")
            << mint << ResultIcon::tile(u"sparkles"_s, TileTint::Red) << true;
        // The tile item and its gradient exist even when the icon is no tile, so the test can
        // watch them here too.
        QTest::newRow("no tile either side") << ResultIcon::systemSymbol(u"gearshape.fill"_s)
                                             << ResultIcon::systemSymbol(u"folder"_s) << false;
    }
    void aReboundRowRedrawsItsTileOnlyForAnotherLook() {
        QFETCH(ResultIcon, first);
        QFETCH(ResultIcon, next);
        QFETCH(bool, redrawn);
        ShownResult shownFirst(u"first"_s, u"First"_s);
        shownFirst.shownIcon = first;
        ShownResult shownNext(u"next"_s, u"Next"_s);
        shownNext.shownIcon = next;
        QVERIFY2(load(shownFirst, false), qPrintable(m_view->errors()));
        QQuickItem* tile = m_view->find(u"orv.defaultRow.tile"_s);
        // The property holds a Gradient object or a preset's number.
        QObject* gradient = tile->property("gradient").value<QJSValue>().toQObject();
        // A preset's number converts to a null object, which would leave the spy nothing to watch.
        QVERIFY(gradient);
        // The gradient is known here only as a QObject, so the signal is named by string.
        QSignalSpy restyled(gradient, SIGNAL(updated()));

        m_view->root()->setProperty("result", ResultListModel::resultMap(shownNext));
        // Only whether the signal came matters, since one restyling may emit it several times.
        QCOMPARE(restyled.count() > 0, redrawn);
        // Grabbed before the next load() replaces the row. That fresh row is then the reference,
        // and the two images must be equal pixel for pixel.
        const QImage rebound = m_view->grab();

        QVERIFY2(load(shownNext, false), qPrintable(m_view->errors()));
        QCOMPARE(rebound, m_view->grab());
    }

    // The badge paints only where the frame repaints: a new title of the
    // same result repaints the title alone, not the badge beside it.
    void aBadgeRepaintsOnlyWithItsPartOfTheFrame() {
        ShownResult result(u"r"_s, u"Title"_s);
        result.shownRowData = DefaultRowData::withBadge(u"Window"_s);
        QVERIFY2(load(result, false), qPrintable(m_view->errors()));
        ShownResult retitled(u"r"_s, u"Another title"_s);
        // Keeping "r" and the row data leaves the title as the only difference. Another result
        // would repaint the whole row, badge included.
        retitled.shownRowData = result.shownRowData;
        RepaintedRegions painted;
        const QRegion region = painted.by(*m_view->window(), [&] {
            m_view->root()->setProperty("result", ResultListModel::resultMap(retitled));
        });
        // An empty region intersects nothing, so without this the check on the badge would pass
        // even if nothing had been painted.
        QVERIFY(!region.isEmpty());
        QQuickItem* badge = m_view->find(u"orv.defaultRow.badge"_s);
        // The painted region is in window coordinates, so the badge is mapped to the scene.
        // toAlignedRect() rounds outwards, so partly covered edge pixels count as badge.
        const QRectF badgeRect = badge->mapRectToScene(badge->boundingRect());
        QVERIFY2(!region.intersects(badgeRect.toAlignedRect()),
                 qPrintable(u"painted %1"_s.arg(QDebug::toString(region))));
    }

    // Four results cover the choice of renderer: a registered one whose file exists, a name nobody
    // registered, a registered one whose file is missing, and none named. Only the first gets its
    // own row; the other three must fall back to the default one.
    void rowsUseTheirRendererOrTheDefaultRow() {
        AppsSearchHarness h;
        h.contributions.registerRenderer(u"orvTestRow"_s,
                                         QUrl::fromLocalFile(sourceFile(u"CustomRow.qml"_s)));
        h.contributions.registerRenderer(u"orvBrokenRow"_s,
                                         QUrl::fromLocalFile(sourceFile(u"NoSuchRow.qml"_s)));
        auto custom = std::make_shared<ShownResult>(u"custom"_s);
        custom->renderer = u"orvTestRow"_s;
        custom->shownRowData = QVariantMap{{u"value"_s, u"= 42"_s}};
        auto unknown = std::make_shared<ShownResult>(u"unknown"_s);
        unknown->renderer = u"orvNoSuchRow"_s;
        auto broken = std::make_shared<ShownResult>(u"broken"_s);
        broken->renderer = u"orvBrokenRow"_s;
        h.show(u"q"_s, {custom, unknown, broken, std::make_shared<ShownResult>(u"plain"_s)});
        ResultListModel rows(h.model, h.contributions);

        // The loader reports the missing file once: the row asks for its
        // renderer when it is complete.
        const QString missing = QUrl::fromLocalFile(sourceFile(u"NoSuchRow.qml"_s)).toString() +
                                u": No such file or directory"_s;
        QTest::ignoreMessage(QtWarningMsg, qPrintable(missing));
        // The custom row is made once, not again as the row completes.
        QTest::ignoreMessage(QtWarningMsg, "test.customRow made");
        // Both expected messages are registered by now, as the rows are made while this file
        // loads. The list receives a plain pointer to `rows` and does not own it.
        QVERIFY2(m_view->loadFile(sourceFile(u"RowList.qml"_s),
                                  {{u"rows"_s, QVariant::fromValue(&rows)}}, QSize(420, 300)),
                 qPrintable(m_view->errors()));
        QStringList drawnBy;
        // Sorts each row by the items found inside it. A row that drew neither kind is listed as
        // "nothing", so a failure shows which position stayed blank.
        for (QQuickItem* row : m_view->findAll(u"orv.result"_s)) {
            drawnBy.append(findIn(row, u"test.customRow"_s)         ? u"custom"_s
                           : findIn(row, u"orv.defaultRow.title"_s) ? u"default"_s
                                                                    : u"nothing"_s);
        }
        QCOMPARE(drawnBy, (QStringList{u"custom"_s, u"default"_s, u"default"_s, u"default"_s}));
        QQuickItem* customRow =
            findIn(m_view->findAll(u"orv.result"_s).first(), u"test.customRow"_s);
        QCOMPARE(customRow->property("shownValue").toString(), u"= 42"_s);
        // The first result is selected from the start, so selecting index 1 below must take the
        // selection away from the custom row.
        QCOMPARE(customRow->property("selected").toBool(), true);

        // The renderer follows the selection.
        h.model.setSelected(1);
        QCOMPARE(customRow->property("selected").toBool(), false);
        QCOMPARE(m_view->findAll(u"orv.result"_s).at(1)->property("accessibleValue").toString(),
                 u"selected"_s);
    }

private:
    // Gives false when the view cannot load the row; callers then print m_view->errors(). The 420
    // by 44 size is also the one the repaint test expects.
    bool load(const ShownResult& result, bool selected) {
        return m_view->load(
            rowView, {{u"result"_s, ResultListModel::resultMap(result)}, {u"selected"_s, selected}},
            QSize(420, 44));
    }

    // A hidden badge counts as empty even if its label still holds a text, so callers compare what
    // the user would see.
    QString badgeText() const {
        QQuickItem* badge = m_view->find(u"orv.defaultRow.badge"_s);
        if (!badge->isVisible())
            return {};
        return m_view->find(u"orv.defaultRow.badgeLabel"_s)->property("text").toString();
    }

    // Searches depth first through the visual children, starting with the item itself, and gives
    // null if nothing matches. Unlike a lookup through m_view it stays inside one row, which
    // matters where several rows hold items of the same name.
    static QQuickItem* findIn(QQuickItem* item, const QString& name) {
        if (item->objectName() == name)
            return item;
        for (QQuickItem* child : item->childItems()) {
            if (QQuickItem* found = findIn(child, name))
                return found;
        }
        return nullptr;
    }

    // Set only between init() and cleanup(). Items found through it are borrowed pointers and must
    // not be kept after it is reset.
    std::unique_ptr<QmlViewFixture> m_view;
};

// The class is declared in a source file and not in a header, so its generated meta-object code is
// included below; without it the Q_OBJECT members would be undefined at link time.
ORV_GUI_TEST_MAIN(DefaultRowTest)
#include "tst_DefaultRow.moc"
