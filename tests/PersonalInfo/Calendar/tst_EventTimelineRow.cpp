// SPDX-License-Identifier: GPL-3.0-or-later
// The event row as the result list draws it: the "Now" badge, the dimming of
// a past event, the all-day column, the optional lines, the chip, plain-text
// titles, the selection, other results, and pictures to look at.

#include "Core/Formatting/DateStyles.h"
#include "Core/Search/LoadMoreRowData.h"
#include "OrvTest.h"
#include "PersonalInfo/Calendar/CalendarEventSnapshot.h"
#include "PersonalInfo/Calendar/Launcher/EventResult.h"
#include "PersonalInfo/Calendar/Views/EventRowFacts.h"
#include "PersonalInfo/PersonalInfoViewServices.h"
#include "Platform/fake/FakeClock.h"
#include "Platform/fake/FakeDesktopIcons.h"
#include "Platform/linux/FreedesktopIcons.h"
#include "QmlViewFixture.h"
#include "RepaintedRegions.h"
#include "ViewKit/LauncherPalette.h"
#include "ViewKit/ViewKitServices.h"

#include <QColor>
#include <QFont>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

// Loads the QML event row into a real view and compares what it draws with what a made-up event
// should give. Events are built in minutes around a fixed 10:00, turned into the map a result list
// hands over, and passed to a small QML sheet as its required properties. The tests then look
// items up by object name and check their text, visibility, colour, font or position in the row. A
// fresh view and fake clock come before each test, so theme, time and loaded sheet do not carry
// over. A view has to have its services installed before a sheet is loaded, and a palette belongs
// to the engine of the current view.
Q_IMPORT_QML_PLUGIN(Orv_PersonalInfoPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)

using namespace Orv;
using namespace Orv::Testing;
using namespace Qt::StringLiterals;

namespace {

// Matches the implicit width of both sheets, so limits computed from it, such as the badge's right
// edge, hold for a row loaded without an explicit window size. Change the three together.
constexpr int rowWidth = 560;
// 10:00 on a Friday.
const QDateTime now(QDate(2026, 3, 6), QTime(10, 0), Qt::UTC);

// One row as wide as a result list, on the panel's background.
const QByteArray rowSheet = R"(
import QtQuick
import Orv.PersonalInfo
import Orv.ViewKit
Rectangle {
    id: sheet
    required property var result
    required property bool selected
    color: LauncherPalette.dark ? "#1e1e1e" : "#ececec"
    implicitWidth: 560
    implicitHeight: row.implicitHeight + 8
    EventTimelineRow {
        id: row
        x: 0
        y: 4
        width: sheet.width
        result: sheet.result
        selected: sheet.selected
    }
}
)";

// Several rows one under the other, the first selected: an agenda.
const QByteArray agendaSheet = R"(
import QtQuick
import Orv.PersonalInfo
import Orv.ViewKit
Rectangle {
    id: sheet
    required property var results
    color: LauncherPalette.dark ? "#1e1e1e" : "#ececec"
    implicitWidth: 560
    implicitHeight: column.implicitHeight + 16
    Column {
        id: column
        x: 8
        y: 8
        width: sheet.width - 16
        spacing: 2
        Repeater {
            model: sheet.results
            EventTimelineRow {
                required property var modelData
                required property int index
                width: column.width
                result: modelData
                selected: index === 0
            }
        }
    }
}
)";

// Minutes count from 10:00 and may be negative: -10 and 20 give 9:50 to 10:20, an event that is
// running. The title doubles as the id, so two events with one title also share an id. Calendar
// title and colour are set here, while location and meeting link stay unset for a test to add.
CalendarEventSnapshot timedEvent(const QString& title, int startMinutes, int endMinutes) {
    CalendarEventSnapshot snapshot;
    snapshot.id = title;
    snapshot.title = title;
    snapshot.startDate = now.addSecs(startMinutes * 60);
    snapshot.endDate = now.addSecs(endMinutes * 60);
    snapshot.calendarTitle = u"Work"_s;
    snapshot.calendarColor = CalendarColor{0.2, 0.5, 0.9};
    return snapshot;
}

// Runs from midnight to the next midnight, so the end is the first moment after the day. The
// minutes handed to timedEvent span the same day: 600 before 10:00 is 00:00 and 14 hours after it
// is 24:00. The calendar gets its own title and colour, to stand apart from timed events in a
// list.
CalendarEventSnapshot allDay(const QString& title) {
    CalendarEventSnapshot snapshot = timedEvent(title, -600, 14 * 60);
    snapshot.startDate = QDateTime(now.date(), QTime(0, 0), Qt::UTC);
    snapshot.endDate = snapshot.startDate.addDays(1);
    snapshot.isAllDay = true;
    snapshot.calendarTitle = u"Home"_s;
    snapshot.calendarColor = CalendarColor{0.3, 0.75, 0.35};
    return snapshot;
}

// What the result list hands an event row.
QVariantMap resultOf(const CalendarEventSnapshot& snapshot) {
    // The keys are those the row and the list read from a result. The id is made from the title by
    // way of the snapshot's id, and rowData comes from the real EventResult, so these tests cover
    // that conversion as well as the drawing.
    return {{u"id"_s, QString(u"orv.calendar.event."_s + snapshot.id)},
            {u"title"_s, snapshot.title},
            {u"rowData"_s, EventResult(snapshot).rowData()}};
}

// Takes a QObject rather than an item because a rectangle's border is a plain QObject with a
// colour of its own. Comparing as QRgb brings both sides to 8 bits per channel, so a colour from
// QML and one from the palette can be equal however each is stored. The object must not be null.
QRgb colorOf(const QObject* item) {
    return item->property("color").value<QColor>().rgba();
}

} // namespace

class EventTimelineRowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before each test function and again before each of its data rows, so a
    // clock moved by one test is back at 10:00 for the next. The clock has to be made first, since
    // useIcons hands it to the new view's engine.
    void init() {
        m_clock = std::make_unique<FakeClock>(now);
        useIcons(std::make_shared<FakeDesktopIcons>());
    }
    // Drops the view while its clock still exists; the next init replaces the clock. It runs after
    // a failed check too.
    void cleanup() { m_view.reset(); }

    // A running event: its times, the badge, full opacity, its chip.
    void aRunningEventIsBadged() {
        // 9:50 to 10:20, so the clock's 10:00 falls inside. Location and link are set so that the
        // optional line and the chip have something to show.
        CalendarEventSnapshot standup = timedEvent(u"Standup"_s, -10, 20);
        standup.location = u"Room 4"_s;
        standup.meetingURL = QUrl(u"https://acme.zoom.us/j/1"_s);
        QVERIFY2(load(resultOf(standup), false), qPrintable(m_view->errors()));
        QCOMPARE(text(u"orv.calendar.times.first"_s), DateStyles::shortTime(standup.startDate));
        QCOMPARE(text(u"orv.calendar.times.second"_s), DateStyles::shortTime(standup.endDate));
        // Pins the actual time: the two comparisons above would also pass if the row and
        // DateStyles agreed on a wrong one. Only the start of the text is checked, which leaves
        // open what the format adds after it.
        QVERIFY(text(u"orv.calendar.times.first"_s).startsWith(u"9:50"_s));
        QVERIFY(visible(u"orv.calendar.nowBadge"_s));
        QCOMPARE(text(u"orv.calendar.nowBadge.label"_s), u"Now"_s);
        QVERIFY(!visible(u"orv.calendar.cancelledBadge"_s));
        QCOMPARE(row()->opacity(), 1.0);
        QVERIFY(visible(u"orv.calendar.chip"_s));
        QCOMPARE(text(u"orv.calendar.chip.label"_s), u"Zoom"_s);
        // A host that belongs to a known service colours the chip with that service's tint. A link
        // to an unknown host gets the accent colour instead, as the past event's test shows.
        QCOMPARE(colorOf(item(u"orv.calendar.chip.background"_s)),
                 palette()->tintColor(u"blue"_s).rgba());
        QVERIFY(visible(u"orv.calendar.location"_s));
        QCOMPARE(text(u"orv.calendar.location.text"_s), u"Room 4"_s);
        QVERIFY(!visible(u"orv.calendar.dayBadge"_s));
        QCOMPARE(item(u"orv.calendar.chip.symbol"_s)->property("name").toString(), u"video.fill"_s);
        QCOMPARE(item(u"orv.calendar.location.symbol"_s)->property("name").toString(),
                 u"mappin.and.ellipse"_s);
        for (const QString& symbol :
             {u"orv.calendar.chip.symbol"_s, u"orv.calendar.location.symbol"_s})
            QVERIFY(item(symbol)->property("known").toBool());
    }

    // A past event is dimmed as a whole, its chip still shown.
    void aPastEventIsDimmedWithItsChip() {
        // 8:59 to 9:59: over for just one minute, which is close to the boundary between running
        // and past.
        CalendarEventSnapshot review = timedEvent(u"Review"_s, -61, -1);
        review.meetingURL = QUrl(u"https://example.org/call"_s);
        QVERIFY2(load(resultOf(review), false), qPrintable(m_view->errors()));
        // The opacity sits on the row itself, and the scene graph applies it to everything inside.
        // The children keep their own opacity, and a dimmed item still counts as visible, so the
        // chip can be checked below.
        QCOMPARE(row()->opacity(), 0.55);
        QVERIFY(!visible(u"orv.calendar.nowBadge"_s));
        QVERIFY(visible(u"orv.calendar.chip"_s));
        // No service claims example.org, so the chip falls back to the general label and the
        // accent colour.
        QCOMPARE(text(u"orv.calendar.chip.label"_s), u"Join"_s);
        QCOMPARE(colorOf(item(u"orv.calendar.chip.background"_s)), palette()->accent().rgba());
    }

    // An all-day event whose day is over by the clock's reckoning is neither
    // badged nor dimmed, and says "All" over "day".
    void anAllDayEventIsNeitherBadgedNorDimmed() {
        // Moves the clock to 06:00 on Saturday, six hours after the holiday's end at midnight. A
        // timed event that far gone would be dimmed, so full opacity here comes from the event
        // being all-day, and the day badge has to say "Yesterday".
        m_clock->setNow(now.addSecs(20 * 3600));
        QVERIFY2(load(resultOf(allDay(u"Holiday"_s)), false), qPrintable(m_view->errors()));
        QCOMPARE(text(u"orv.calendar.times.first"_s), u"All"_s);
        QCOMPARE(text(u"orv.calendar.times.second"_s), u"day"_s);
        QVERIFY(!visible(u"orv.calendar.nowBadge"_s));
        QCOMPARE(row()->opacity(), 1.0);
        QCOMPARE(text(u"orv.calendar.dayBadge.label"_s), u"Yesterday"_s);
        QVERIFY(!visible(u"orv.calendar.chip"_s));
    }

    // Optional parts drop out: an empty location, a missing calendar title
    // (its dot with it), a missing colour (the bar turns red).
    void missingPartsDropOut() {
        // 1560 and 1620 minutes after 10:00 are 12:00 and 13:00 on the next day, which gives the
        // "Tomorrow" badge.
        CalendarEventSnapshot bare = timedEvent(u"Lunch"_s, 24 * 60 + 120, 24 * 60 + 180);
        bare.location = u""_s;
        bare.calendarTitle.reset();
        bare.calendarColor.reset();
        QVERIFY2(load(resultOf(bare), false), qPrintable(m_view->errors()));
        QVERIFY(!visible(u"orv.calendar.location"_s));
        QVERIFY(!visible(u"orv.calendar.calendarLabel"_s));
        QCOMPARE(text(u"orv.calendar.dayBadge.label"_s), u"Tomorrow"_s);
        QCOMPARE(colorOf(item(u"orv.calendar.colorBar"_s)), palette()->tintColor(u"red"_s).rgba());

        // An empty calendar title still shows, with the calendar's dot.
        CalendarEventSnapshot untitledCalendar = timedEvent(u"Lunch"_s, 60, 90);
        // Empty is not the same as missing for the calendar title: a reset one hides the label, an
        // empty one keeps it. The colour from timedEvent stays, so dot and bar must both carry it.
        untitledCalendar.calendarTitle = u""_s;
        QVERIFY2(load(resultOf(untitledCalendar), false), qPrintable(m_view->errors()));
        QVERIFY(visible(u"orv.calendar.calendarLabel"_s));
        QCOMPARE(colorOf(item(u"orv.calendar.calendarLabel.dot"_s)),
                 untitledCalendar.calendarColor->toColor().rgba());
        QCOMPARE(colorOf(item(u"orv.calendar.colorBar"_s)),
                 untitledCalendar.calendarColor->toColor().rgba());
    }

    // A cancelled event says so before its title, which keeps the room
    // between that badge and the "Now" badge, cut short when long.
    void aCancelledEventSaysSoBeforeItsTitle() {
        // The title is over 300 characters, far more than 560 pixels can hold, and the event runs
        // from 9:55 to 10:30. Both badges therefore compete with the title for the same line.
        CalendarEventSnapshot called =
            timedEvent(u"Planning "_s + QString(u"very long "_s).repeated(30), -5, 30);
        called.isCancelled = true;
        QVERIFY2(load(resultOf(called), false), qPrintable(m_view->errors()));
        QVERIFY(visible(u"orv.calendar.cancelledBadge"_s));
        QCOMPARE(text(u"orv.calendar.cancelledBadge.label"_s), u"Cancelled"_s);
        const QRectF lead = rect(u"orv.calendar.cancelledBadge"_s);
        const QRectF title = rect(u"orv.calendar.title"_s);
        // rect gives an empty rectangle at the origin for an item it can't find, and that would
        // satisfy the ordering check below. Asking for a real width first rules this out.
        QVERIFY(lead.width() > 0);
        QVERIFY(lead.right() <= title.left());
        QVERIFY(title.right() <= rect(u"orv.calendar.nowBadge"_s).left());
        QVERIFY(item(u"orv.calendar.title"_s)->property("truncated").toBool());
        // The event has no meeting link, so there is nothing for a chip to open.
        QVERIFY(!visible(u"orv.calendar.chip"_s));
    }

    // Other people's texts are plain text on one line, cut short.
    void outsideTextsArePlainAndOnOneLine() {
        // The tags must survive as typed. If the text were read as rich text, the title could take
        // on styling or layout from whoever wrote the invitation.
        CalendarEventSnapshot marked =
            timedEvent(u"<i>Plan</i> "_s + QString(u"very long "_s).repeated(30), -5, 30);
        marked.location = QString(u"Building 7, "_s).repeated(30);
        QVERIFY2(load(resultOf(marked), false), qPrintable(m_view->errors()));
        QQuickItem* title = item(u"orv.calendar.title"_s);
        QCOMPARE(title->property("text").toString(), marked.title);
        QCOMPARE(title->property("textFormat").toInt(), int(Qt::PlainText));
        QVERIFY(title->property("truncated").toBool());
        QCOMPARE(title->property("lineCount").toInt(), 1);
        // The badge keeps its room beside the cut title, inside the row.
        const QRectF badge = rect(u"orv.calendar.nowBadge"_s);
        QVERIFY(rect(u"orv.calendar.title"_s).right() <= badge.left());
        // The row keeps 12 pixels free on the right, the same as its left padding, so the badge
        // has to end at 548 or before.
        QVERIFY(badge.right() <= rowWidth - 12);
        QVERIFY(item(u"orv.calendar.location.text"_s)->property("truncated").toBool());
    }

    // Sizes and weights as drawn.
    void fonts_data() {
        // Sizes are in pixels, and the weight travels as an int because the test compares it that
        // way. Each name must be an item that the event built in fonts() makes the row show.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<int>("weight");
        QTest::newRow("start") << u"orv.calendar.times.first"_s << 13 << int(QFont::DemiBold);
        QTest::newRow("end") << u"orv.calendar.times.second"_s << 11 << int(QFont::Normal);
        QTest::newRow("title") << u"orv.calendar.title"_s << 14 << int(QFont::DemiBold);
        QTest::newRow("now") << u"orv.calendar.nowBadge.label"_s << 9 << int(QFont::Bold);
        QTest::newRow("location") << u"orv.calendar.location.text"_s << 11 << int(QFont::Normal);
        QTest::newRow("calendar") << u"orv.calendar.calendarLabel.text"_s << 10
                                  << int(QFont::Normal);
        QTest::newRow("chip") << u"orv.calendar.chip.label"_s << 10 << int(QFont::DemiBold);
    }
    void fonts() {
        QFETCH(QString, name);
        QFETCH(int, pixelSize);
        QFETCH(int, weight);
        // Running, with a location, a link and a calendar, so every item named in the data has
        // text to draw.
        CalendarEventSnapshot standup = timedEvent(u"Standup"_s, -10, 20);
        standup.location = u"Room 4"_s;
        standup.meetingURL = QUrl(u"https://meet.google.com/abc"_s);
        QVERIFY2(load(resultOf(standup), false), qPrintable(m_view->errors()));
        const QFont font = item(name)->property("font").value<QFont>();
        QCOMPARE(font.pixelSize(), pixelSize);
        QCOMPARE(int(font.weight()), weight);
    }

    // The row's frame: paddings, the time column and bar sizes, and the
    // selection's fill and border from the palette.
    void frameAndSelection_data() {
        QTest::addColumn<bool>("selected");
        QTest::newRow("selected") << true;
        QTest::newRow("not selected") << false;
    }
    void frameAndSelection() {
        QFETCH(bool, selected);
        QVERIFY2(load(resultOf(timedEvent(u"Standup"_s, 30, 60)), selected),
                 qPrintable(m_view->errors()));
        const QRectF times = rect(u"orv.calendar.times"_s);
        const QRectF bar = rect(u"orv.calendar.colorBar"_s);
        // With a padding of 12 and a width of 64 the time column ends at 76. The bar follows after
        // a gap of 12, from 88 to 92.
        QCOMPARE(times.left(), 12.0);
        QCOMPARE(times.top(), 10.0);
        QCOMPARE(times.width(), 64.0);
        QCOMPARE(bar.left(), times.right() + 12);
        QCOMPARE(bar.width(), 4.0);
        QVERIFY(bar.height() >= 32);
        // The start time reaches the column's right edge at 76, which keeps the times lined up
        // beside the bar.
        QCOMPARE(rect(u"orv.calendar.times.first"_s).right(), times.right());

        QQuickItem* background = item(u"orv.calendar.eventRow.background"_s);
        // border is a grouped property: it has to be fetched as an object before its own width and
        // colour can be read.
        QObject* border = background->property("border").value<QObject*>();
        QCOMPARE(background->property("radius").toDouble(), 6.0);
        // The width is 1 in both states, so an unselected row has a transparent border rather than
        // none.
        QCOMPARE(border->property("width").toDouble(), 1.0);
        if (selected) {
            QCOMPARE(colorOf(background), palette()->selectionFill().rgba());
            QCOMPARE(colorOf(border), palette()->selectionStroke().rgba());
        } else {
            // Only alpha counts here. A fully transparent colour may hold other red, green and
            // blue values and still draw nothing.
            QCOMPARE(qAlpha(colorOf(background)), 0);
            QCOMPARE(qAlpha(colorOf(border)), 0);
        }
    }

    // Handed a result of another kind, the row takes no room and shows nothing.
    void otherResultsDrawNothing() {
        // The payload in rowData is a valid one of a different type, not a missing one. Passing
        // selected as true also checks that the selection's fill does not appear for such a
        // result.
        const QVariantMap other{
            {u"id"_s, u"calculator:1+1=2"_s},
            {u"title"_s, u"1+1 = 2"_s},
            {u"rowData"_s, QVariant::fromValue(LoadMoreRowData{.label = u"2"_s})}};
        QVERIFY2(load(other, true), qPrintable(m_view->errors()));
        QCOMPARE(row()->implicitHeight(), 0.0);
        QVERIFY(!row()->isVisible());
    }

    // The result list keeps the row of an event that goes and gives it the
    // next event's result: it then draws that event as a row made for it
    // would, pixel for pixel, whatever the first event showed.
    void aRowGivenAnotherEventDrawsAsOneMadeForIt_data() {
        // Each pair makes parts appear, vanish or change between the two events, so a value left
        // over from the first would show up in the picture.
        QTest::addColumn<QVariantMap>("first");
        QTest::addColumn<QVariantMap>("then");
        QTest::addColumn<bool>("selected");
        CalendarEventSnapshot running = timedEvent(u"Design review"_s, -10, 50);
        running.location = u"Room 4, second floor"_s;
        running.meetingURL = QUrl(u"https://acme.zoom.us/j/1"_s);
        CalendarEventSnapshot past = timedEvent(u"Standup"_s, -60, -45);
        // 9:00 to 10:00 on Saturday. Without a calendar title or colour, the all-day event's label
        // has to go and its green bar has to turn red.
        CalendarEventSnapshot tomorrow = timedEvent(u"Dentist"_s, 24 * 60 - 60, 24 * 60);
        tomorrow.calendarTitle.reset();
        tomorrow.calendarColor.reset();
        CalendarEventSnapshot calledOff = timedEvent(u"Budget sync"_s, 120, 150);
        calledOff.isCancelled = true;
        // Copied after location and link were set, so it differs from running only in its two long
        // texts. Going back to short ones checks that the cutting is undone.
        CalendarEventSnapshot longTexts = running;
        longTexts.title = QString(u"Quarterly planning with the whole team "_s).repeated(4);
        longTexts.location = QString(u"Building 7, long corridor, "_s).repeated(8);
        QTest::newRow("running to past") << resultOf(running) << resultOf(past) << false;
        QTest::newRow("past to running") << resultOf(past) << resultOf(running) << true;
        QTest::newRow("all-day to tomorrow")
            << resultOf(allDay(u"Holiday"_s)) << resultOf(tomorrow) << false;
        QTest::newRow("cancelled to all-day")
            << resultOf(calledOff) << resultOf(allDay(u"Holiday"_s)) << true;
        QTest::newRow("long to short") << resultOf(longTexts) << resultOf(running) << false;
    }
    void aRowGivenAnotherEventDrawsAsOneMadeForIt() {
        QFETCH(QVariantMap, first);
        QFETCH(QVariantMap, then);
        QFETCH(bool, selected);
        // One window size for both, room for the tallest row.
        const QSize size(rowWidth, 200);
        QVERIFY2(m_view->load(rowSheet, {{u"result"_s, then}, {u"selected"_s, selected}}, size),
                 qPrintable(m_view->errors()));
        // Kept as plain values, because useIcons below destroys this view along with its row.
        const qreal madeHeight = row()->implicitHeight();
        const QImage made = m_view->grab();
        // Starts from a new engine and view, so the second picture owes nothing to the row already
        // made for the second event.
        useIcons(std::make_shared<FakeDesktopIcons>());
        QVERIFY2(m_view->load(rowSheet, {{u"result"_s, first}, {u"selected"_s, selected}}, size),
                 qPrintable(m_view->errors()));
        QVERIFY(row()->property("reusable").toBool());
        // The sheet binds the row's result to its own, so setting it on the root reaches the
        // existing row without making a new one.
        m_view->root()->setProperty("result", then);
        // The layouts settle as the frame is drawn.
        const QImage rebound = m_view->grab();
        QCOMPARE(row()->implicitHeight(), madeHeight);
        // QImage compares size as well as pixels, which is why both views were given the same
        // window size.
        QCOMPARE(rebound, made);
    }

    // A kept row given the next event repaints as one rectangle rather than
    // a piece for each of its many texts, badges and dots, which the
    // software scene graph unites and clips every node to at a cost that
    // grows with their number.
    void aRowGivenAnotherEventRepaintsAsOnePiece() {
        QVERIFY2(load(resultOf(timedEvent(u"Standup"_s, 30, 45)), false),
                 qPrintable(m_view->errors()));
        // Built beforehand so that the measured step holds nothing but the change of result. Both
        // events are still to come and have no location or link, so the same parts stay on show.
        const QVariantMap next = resultOf(timedEvent(u"Planning poker"_s, 90, 150));
        RepaintedRegions painted;
        const QRegion region =
            painted.by(*m_view->window(), [&] { m_view->root()->setProperty("result", next); });
        // The row's rectangle is taken in scene coordinates because the region is the window's:
        // the sheet places the row 4 pixels down. Equality demands exactly this one rectangle,
        // neither smaller pieces nor the whole window.
        QCOMPARE(region, QRegion(row()->mapRectToScene(row()->boundingRect()).toRect()));
        // Shows that the repaint really brought the new event.
        QCOMPARE(text(u"orv.calendar.title"_s), u"Planning poker"_s);
    }

    // Pictures to look at: light and dark, selected and not, long texts (at
    // 2x under the "_2x" run), and the agenda of the documentation.
    void screenshots_data() {
        // The row names end up in the picture's file name through currentDataTag, so they have to
        // differ from each other.
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("longTexts");
        QTest::newRow("light") << u"light"_s << false << false;
        QTest::newRow("light-selected") << u"light"_s << true << false;
        QTest::newRow("dark") << u"dark"_s << false << false;
        QTest::newRow("dark-selected") << u"dark"_s << true << false;
        QTest::newRow("light-long") << u"light"_s << true << true;
        QTest::newRow("dark-long") << u"dark"_s << false << true;
    }
    void screenshots() {
        QFETCH(QString, theme);
        QFETCH(bool, selected);
        QFETCH(bool, longTexts);
        CalendarEventSnapshot standup = timedEvent(u"Design review"_s, -10, 50);
        standup.location = u"Room 4, second floor"_s;
        standup.meetingURL = QUrl(u"https://acme.zoom.us/j/1"_s);
        if (longTexts) {
            standup.title = QString(u"Quarterly planning with the whole team "_s).repeated(4);
            standup.location = QString(u"Building 7, long corridor, "_s).repeated(8);
            standup.calendarTitle = QString(u"Shared team calendar "_s).repeated(6);
        }
        // Real desktop icons replace the fake ones for the pictures. This has to come before
        // setting the theme: it makes a new engine, and a theme set earlier would be lost with the
        // old one.
        useIcons(std::make_shared<FreedesktopIcons>());
        palette()->setThemeID(theme);
        QVERIFY2(load(resultOf(standup), selected), qPrintable(m_view->errors()));
        palette()->styleWindow(m_view->window());
        // An empty return means that no picture was saved. The picture's content is not compared
        // with anything.
        QVERIFY(!m_view->saveScreenshot(u"eventRow-"_s + QString::fromUtf8(QTest::currentDataTag()))
                     .isEmpty());
    }

    // A running, a past, an all-day and a tomorrow row, light and dark.
    void agendaScreenshots_data() { addThemeRows(); }
    void agendaScreenshots() {
        QFETCH(QString, theme);
        CalendarEventSnapshot running = timedEvent(u"Design review"_s, -10, 50);
        running.location = u"Room 4, second floor"_s;
        running.meetingURL = QUrl(u"https://acme.zoom.us/j/1"_s);
        CalendarEventSnapshot past = timedEvent(u"Standup"_s, -60, -45);
        past.meetingURL = QUrl(u"https://meet.google.com/abc-defg-hij"_s);
        CalendarEventSnapshot tomorrow = timedEvent(u"Dentist"_s, 24 * 60 - 60, 24 * 60);
        tomorrow.location = u"Calle Mayor 12"_s;
        tomorrow.calendarTitle = u"Home"_s;
        tomorrow.calendarColor = CalendarColor{0.95, 0.55, 0.1};
        CalendarEventSnapshot calledOff = timedEvent(u"Budget sync"_s, 120, 150);
        calledOff.isCancelled = true;
        // The agenda sheet selects the first entry, so the running event is the highlighted one. A
        // cancelled event is in the list as well.
        const QVariantList results{resultOf(running), resultOf(past),
                                   resultOf(allDay(u"Company holiday"_s)), resultOf(calledOff),
                                   resultOf(tomorrow)};
        useIcons(std::make_shared<FreedesktopIcons>());
        palette()->setThemeID(theme);
        QVERIFY2(m_view->load(agendaSheet, {{u"results"_s, results}}),
                 qPrintable(m_view->errors()));
        palette()->styleWindow(m_view->window());
        // The Repeater must have made one row per result; a short list would otherwise only be
        // noticed by looking at the picture.
        QCOMPARE(m_view->findAll(u"orv.calendar.eventRow"_s).size(), 5);
        QVERIFY(!m_view->saveScreenshot(u"calendar-agenda-"_s + theme).isEmpty());
    }

private:
    // False means that the sheet did not load, with the reasons in m_view->errors(). It can be
    // called again on the same view, as missingPartsDropOut does.
    bool load(const QVariantMap& result, bool selected) {
        return m_view->load(rowSheet, {{u"result"_s, result}, {u"selected"_s, selected}});
    }
    // A fresh view whose symbols come from `icons`.
    void useIcons(std::shared_ptr<const DesktopIcons> icons) {
        // Replaces the whole view, so item pointers, the loaded sheet and a chosen theme are gone
        // afterwards. Both services go in before any sheet is loaded, since the QML draws its
        // icons and times from them. m_clock must already exist.
        m_view = std::make_unique<QmlViewFixture>();
        ViewKitServices::install(m_view->engine(), std::move(icons));
        PersonalInfoViewServices::install(m_view->engine(), *m_clock);
    }
    // Looked up anew on each call, because the palette changes with the engine whenever useIcons
    // runs.
    LauncherPalette* palette() const { return LauncherPalette::of(m_view->engine()); }
    QQuickItem* row() const { return m_view->find(u"orv.calendar.eventRow"_s); }
    // Returns null for an unknown name after logging it, so the log tells which name was wrong.
    QQuickItem* item(const QString& name) const {
        QQuickItem* found = m_view->find(name);
        if (!found)
            qWarning("no item %s", qPrintable(name));
        return found;
    }
    // This and visible() need a name that exists: they read from the item without checking it.
    QString text(const QString& name) const { return item(name)->property("text").toString(); }
    // Takes the parents into account, so an item inside a hidden one counts as hidden too. An
    // optional part is expected to exist and be hidden, not to be absent.
    bool visible(const QString& name) const { return item(name)->isVisible(); }
    // An item's rectangle in the row's coordinates.
    QRectF rect(const QString& name) const {
        // Measured from the row and not from the sheet, so the 4 pixels above the row don't count:
        // the time column's top is 10, not 14. A missing item gives an empty rectangle.
        QQuickItem* found = item(name);
        return found ? found->mapRectToItem(row(), found->boundingRect()) : QRectF();
    }

    // Declared before m_view so that it is destroyed after it: the view's services were given a
    // reference to this clock.
    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<QmlViewFixture> m_view;
};

ORV_GUI_TEST_MAIN(EventTimelineRowTest)
#include "tst_EventTimelineRow.moc"
