// SPDX-License-Identifier: GPL-3.0-or-later
#include "LauncherViews/LauncherSearch.h"
#include "LauncherViews/PromptPaste.h"
#include "OrvTest.h"
#include "Platform/fake/FakeUpdateFramework.h"
#include "QmlViewFixture.h"
#include "RowFakes.h"
#include "SearchFakes.h"
#include "ServiceFixture.h"
#include "Shell/Updates/UpdateManager.h"
#include "Shell/Updates/UpdatePillContent.h"

#include <QImage>
#include <QSignalSpy>

#include <functional>

// Loads the pills and the row of attachment chips from small QML snippets and checks what they
// show and do. State goes in from C++: through the update manager over a fake framework, through
// the attachments of the search model, or as a plain mode. The tests then read properties of items
// found by name, send mouse events to the window or look at drawn pixels. The pill tests use
// m_view, while the chip tests bring their own view together with the search it shows.
Q_IMPORT_QML_PLUGIN(Orv_LauncherViewsPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)

using namespace Orv;
using namespace Orv::Testing;
using namespace Qt::StringLiterals;

namespace {

using Updates = ServiceFixture<UpdateManager, FakeUpdateFramework>;
using UpdateStep = std::function<void(UpdateManager&)>;

// Gives the point in scene coordinates, which the mouse functions of QtTest take as window
// coordinates. It holds for the layout at the time of the call, so work it out again after items
// have moved.
QPoint centreOf(QQuickItem* item) {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

QByteArray png(QSize size, QColor colour) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return PromptPaste::encodePNG(image);
}

// A search whose attachments the test pastes, and the row of their chips.
struct ChipsFixture : AppsSearchHarness {
    LauncherSearch search{model, contributions};
    // Declared after search, so the row goes before the search it reads from.
    std::unique_ptr<QmlViewFixture> view = viewWithFakeIcons();

    bool load() {
        return view->load("import Orv.LauncherViews\nAttachmentsRow {}",
                          {{u"search"_s, QVariant::fromValue(&search)}}, QSize(600, 90));
    }
    QList<QQuickItem*> chips() const { return view->findAll(u"orv.attachmentChip"_s); }
};

} // namespace

// QtTest stores the values of a data column by their meta type, so the std::function alias is
// declared as one. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(UpdateStep)

class PillsAndChipsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls this before each data row too, so no row sees what an earlier one left in the
    // view.
    void init() { m_view = viewWithFakeIcons(); }
    void cleanup() { m_view.reset(); }

    void modePillShowsOnlyAnAssetAsImage_data() {
        QTest::addColumn<ResultIcon>("icon");
        QTest::addColumn<bool>("image");
        QTest::newRow("asset") << ResultIcon::asset(u"TestMode"_s) << true;
        QTest::newRow("symbol") << ResultIcon::systemSymbol(u"folder"_s) << false;
        QTest::newRow("file") << ResultIcon::file(QUrl::fromLocalFile(u"/tmp"_s)) << false;
        QTest::newRow("application") << ResultIcon::bundleIdentifier(u"org.test.App"_s) << false;
        QTest::newRow("tile") << ResultIcon::tile(u"sparkles"_s, TileTint::Mint) << false;
        QTest::newRow("empty") << ResultIcon::empty() << false;
    }
    void modePillShowsOnlyAnAssetAsImage() {
        QFETCH(ResultIcon, icon);
        QFETCH(bool, image);
        // The tags in the name are there to be shown as typed: the checks below want the text
        // unchanged and its format plain, not bold.
        LauncherMode mode = modeOwnedBy(u"orv.test"_s, u"orv.test.mode"_s, u"Clip <b>board</b>"_s);
        mode.icon = icon;
        QVERIFY2(m_view->load("import Orv.LauncherViews\nModePill {}",
                              {{u"mode"_s, QVariant::fromValue(mode)}}),
                 qPrintable(m_view->errors()));
        QQuickItem* picture = m_view->find(u"orv.modePill.image"_s);
        QQuickItem* name = m_view->find(u"orv.modePill.name"_s);
        QCOMPARE(picture->isVisible(), image);
        QCOMPARE(name->isVisible(), !image);
        // The picture may still be loading when the snippet is up, so its status is waited for.
        if (image)
            QTRY_COMPARE(picture->property("status").toInt(), 1 /* Image.Ready */);
        QCOMPARE(name->property("text").toString(), u"Clip <b>board</b>"_s);
        QCOMPARE(name->property("textFormat").toInt(), int(Qt::PlainText));
        QVERIFY(m_view->root()->implicitWidth() > 0);
    }

    void updatePillFollowsTheManager_data() {
        QTest::addColumn<UpdateStep>("step");
        QTest::addColumn<QString>("shown");
        QTest::newRow("up to date") << UpdateStep([](UpdateManager&) {}) << QString();
        QTest::newRow("available")
            << UpdateStep([](UpdateManager& m) { m.noteUpdateFound(u"2.1"_s, false); })
            << u"orv.updatePill.install"_s;
        QTest::newRow("downloading") << UpdateStep([](UpdateManager& m) {
            m.noteUpdateFound(u"2.1"_s, true);
            m.noteDownloadStarted();
            m.noteDownloadProgress(0.457);
        }) << u"orv.updatePill.status"_s;
        QTest::newRow("installing") << UpdateStep([](UpdateManager& m) {
            m.noteUpdateFound(u"2.1"_s, true);
            m.noteInstalling();
        }) << u"orv.updatePill.status"_s;
        QTest::newRow("failed") << UpdateStep([](UpdateManager& m) {
            m.noteDriverError(u"no network"_s);
        }) << u"orv.updatePill.error"_s;
    }
    void updatePillFollowsTheManager() {
        QFETCH(UpdateStep, step);
        QFETCH(QString, shown);
        Updates updates;
        QVERIFY2(
            m_view->load("import Orv.LauncherViews\nUpdatePill {}",
                         {{u"manager"_s, QVariant::fromValue<QObject*>(updates.service.get())}}),
            qPrintable(m_view->errors()));
        // The step runs after the load, so the pill has to follow the manager's changes and not
        // just read its first state. The expected texts come from that same state, which makes
        // this a check of what the pill passes on, not of the wording.
        step(*updates.service);
        const UpdatePillContent expected = UpdatePillContent::forState(
            updates.service->state(), updates.service->updateStatusText());
        QQuickItem* pill = m_view->root();
        QCOMPARE(pill->isVisible(), !shown.isEmpty());
        // At most one control may be visible. In the row that is up to date, shown is empty and
        // equals none of the names, so all three have to be hidden.
        for (const QString& control :
             {u"orv.updatePill.install"_s, u"orv.updatePill.status"_s, u"orv.updatePill.error"_s})
            QCOMPARE(m_view->find(control)->isVisible(), control == shown);
        QCOMPARE(pill->property("toolTip").toString(), expected.toolTip);
        if (shown == u"orv.updatePill.status")
            QCOMPARE(m_view->find(u"orv.updatePill.statusText"_s)->property("text").toString(),
                     expected.text);
        // Every status pill spins, also the one of an update on its way.
        QCOMPARE(m_view->find(u"orv.updatePill.spinner"_s)->property("running").toBool(),
                 shown == u"orv.updatePill.status");
    }

    void updatePillTooltipFollowsEveryPublish() {
        Updates updates;
        QVERIFY2(
            m_view->load("import Orv.LauncherViews\nUpdatePill {}",
                         {{u"manager"_s, QVariant::fromValue<QObject*>(updates.service.get())}}),
            qPrintable(m_view->errors()));
        QQuickItem* pill = m_view->root();
        updates.service->noteDriverError(u"first"_s);
        QVERIFY(pill->property("toolTip").toString().startsWith(u"first\n\n"_s));
        // The second error leaves the kind of pill as it was and changes just the message; a
        // tooltip renewed only when the kind changes would still say "first".
        updates.service->noteDriverError(u"second"_s);
        QVERIFY(pill->property("toolTip").toString().startsWith(u"second\n\n"_s));
        // The check date goes in before the next publish, after which the tooltip must equal the
        // status text the manager gives at that moment.
        updates.fake->setLastUpdateCheckDate(updates.clock.now());
        updates.service->noteUpdateFound(u"3.0"_s, false);
        QCOMPARE(pill->property("toolTip").toString(), updates.service->updateStatusText());
    }

    void installButtonStartsAUserCheck() {
        Updates updates;
        QVERIFY2(
            m_view->load("import Orv.LauncherViews\nUpdatePill {}",
                         {{u"manager"_s, QVariant::fromValue<QObject*>(updates.service.get())}}),
            qPrintable(m_view->errors()));
        updates.service->noteUpdateFound(u"2.1"_s, false);
        QQuickItem* install = m_view->find(u"orv.updatePill.install"_s);
        QCOMPARE(m_view->find(u"orv.updatePill.version"_s)->property("text").toString(), u"v2.1"_s);
        // A click through the window reaches the button only if it is visible and laid out, so the
        // update has to be noted first.
        QTest::mouseClick(m_view->window(), Qt::LeftButton, {}, centreOf(install));
        QCOMPARE(updates.fake->checkCount(), 1);
        QVERIFY(updates.service->isUserInitiatedCheck());
        // The pill goes on with what the manager publishes.
        QCOMPARE(m_view->root()->property("kind").toString(), u"status"_s);
        updates.service->noteDriverError(u"gone"_s);
        QCOMPARE(m_view->root()->property("kind").toString(), u"error"_s);
    }

    void textChipsCountLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("lines");
        const QString longLine(300, u'x');
        QTest::newRow("long text without line feed") << longLine << u"1 line"_s;
        QTest::newRow("four line feeds") << u"a\nb\nc\nd\ne"_s << u"5 lines"_s;
        // The empty line after the last feed counts: four feeds, five lines.
        QTest::newRow("final line feed") << u"a\nb\nc\nd\n"_s << u"5 lines"_s;
        // CR LF pairs do not count as line feeds, so four of them still give one line. The long
        // line makes this text at least as long as the first row's, which is accepted without any
        // feed.
        QTest::newRow("CR LF line ends") << u"a\r\nb\r\nc\r\nd\r\n"_s + longLine << u"1 line"_s;
    }
    void textChipsCountLines() {
        QFETCH(QString, text);
        QFETCH(QString, lines);
        ChipsFixture f;
        QVERIFY(f.model.attachments().registerText(text));
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        QCOMPARE(f.chips().size(), 1);
        QCOMPARE(f.view->find(u"orv.attachmentChip.lines"_s)->property("text").toString(), lines);
        QCOMPARE(f.view->find(u"orv.attachmentChip.image"_s)->isVisible(), false);
        QCOMPARE(f.view->find(u"orv.attachmentChip.symbol"_s)->property("name").toString(),
                 u"doc.text.fill"_s);
    }

    void removingOneOfTwoEqualChipsRemovesThatOne() {
        ChipsFixture f;
        const QString text(400, u'y');
        QVERIFY(f.model.attachments().registerText(text));
        // The same text is taken a second time and not merged with the first; the two attachments
        // differ by their id.
        QVERIFY(f.model.attachments().registerText(text));
        const QUuid first = f.model.attachments().list().at(0).id;
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        const QList<QQuickItem*> chips = f.chips();
        QCOMPARE(chips.size(), 2);
        QQuickItem* second = chips.at(1);
        // Both chips hold a button of this name, so it is looked up inside the second chip and not
        // in the whole view.
        QQuickItem* button = second->findChild<QQuickItem*>(u"orv.attachmentChip.remove"_s);
        // The button cannot be seen, or pressed, before the pointer is over the chip.
        QCOMPARE(button->opacity(), 0.0);
        QTest::mouseMove(f.view->window(), centreOf(second));
        QTRY_COMPARE(button->opacity(), 1.0);
        QCOMPARE(chips.at(0)->findChild<QQuickItem*>(u"orv.attachmentChip.remove"_s)->opacity(),
                 0.0);
        QTest::mouseMove(f.view->window(), centreOf(button));
        QTest::mouseClick(f.view->window(), Qt::LeftButton, {}, centreOf(button));
        // Do not use second or button from here on, as they may be gone with their chip. The id
        // shows that the right one of two equal texts was removed.
        QCOMPARE(f.model.attachments().list().size(), 1);
        QCOMPARE(f.model.attachments().list().at(0).id, first);
        // The chip that stays is the same delegate.
        QCOMPARE(f.chips(), QList<QQuickItem*>{chips.at(0)});
    }

    void imageChipShowsTheFilesPicture() {
        ChipsFixture f;
        // Twice as wide as high, while the chip's picture is square. Filling 52 by 52 scales the
        // image to 104 by 52, so 26 are cut off at the left and at the right.
        f.model.attachments().registerImage(png(QSize(120, 60), Qt::red));
        QCOMPARE(f.model.attachments().list().size(), 1);
        QVERIFY2(f.load(), qPrintable(f.view->errors()));
        QQuickItem* image = f.view->find(u"orv.attachmentChip.image"_s);
        QVERIFY(image->isVisible());
        QTRY_VERIFY(image->property("ready").toBool());
        QCOMPARE(image->width(), 52.0);
        QCOMPARE(image->height(), 52.0);
        // Filled and cropped: the middle is the picture, the corners are cut
        // (the window's white shows there).
        const QImage drawn = f.view->grab();
        // Items are measured in logical units and the grabbed image in device pixels. At a ratio
        // of 2 the middle, 26 units in, lies 52 pixels from the origin.
        const qreal ratio = f.view->devicePixelRatio();
        const QPointF origin = image->mapToScene(QPointF(0, 0)) * ratio;
        QCOMPARE(drawn.pixelColor((origin + QPointF(26, 26) * ratio).toPoint()).red(), 255);
        // Pure red has no green and white has 255, so a high green value means the window shows
        // through. The limit of 200 leaves room for a blended edge.
        QVERIFY(drawn.pixelColor((origin + QPointF(0.5, 0.5) * ratio).toPoint()).green() > 200);
    }

private:
    // Exists from init() to cleanup(). The chip tests get one as well but work with the view of
    // their ChipsFixture.
    std::unique_ptr<QmlViewFixture> m_view;
};

ORV_GUI_TEST_MAIN(PillsAndChipsTest)
#include "tst_PillsAndChips.moc"
