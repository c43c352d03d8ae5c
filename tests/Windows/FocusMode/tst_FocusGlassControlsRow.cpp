// SPDX-License-Identifier: GPL-3.0-or-later
// The glass controls row of the Focus mode as drawn, over the focus engine
// on an in-memory desktop: slider drags stored in "settings.json", nothing
// written on appearing, the ranges, the labels, the selection look, and
// screenshots.

#include "Core/Search/DefaultRowData.h"
#include "FocusDesktop.h"
#include "HoverTakers.h"
#include "OrvTest.h"
#include "Platform/linux/FreedesktopIcons.h"
#include "QmlViewFixture.h"
#include "ScopedHoverEffects.h"
#include "ViewKit/LauncherPalette.h"
#include "ViewKit/ViewKitServices.h"
#include "Windows/FocusMode/FocusGlassControls.h"
#include "Windows/FocusMode/FocusResults.h"

#include <QColor>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <cmath>
#include <memory>

Q_IMPORT_QML_PLUGIN(Orv_WindowsPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)

using namespace Orv;
using namespace Orv::Testing;
using namespace Qt::StringLiterals;

namespace {

// One row as wide as a result list, on the panel's background.
const QByteArray rowSheet = R"(
import QtQuick
import Orv.ViewKit
import Orv.Windows
Rectangle {
    id: sheet
    required property var result
    required property bool selected
    color: LauncherPalette.dark ? "#1e1e1e" : "#ececec"
    implicitWidth: 560
    implicitHeight: row.implicitHeight + 8
    FocusGlassControlsRow {
        id: row
        x: 4
        y: 4
        width: sheet.width - 8
        result: sheet.result
        selected: sheet.selected
    }
}
)";

// What the result list hands a row: the common values and its typed row data.
QVariantMap rowValues(const SearchResult& result) {
    return {{u"id"_s, result.id()},
            {u"title"_s, result.title()},
            {u"rendererKey"_s, result.rendererKey().value_or(QString())},
            {u"rowData"_s, result.rowData()}};
}

// Compared as 8-bit ARGB: a colour that passes through QML keeps its
// channels as floats.
QRgb colorOf(const QObject* item) {
    return item->property("color").value<QColor>().rgba();
}

} // namespace

class FocusGlassControlsRowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The desktop's icon theme is found before a desktop's private folders
    // take the place of the machine's.
    void initTestCase() { m_icons = std::make_shared<FreedesktopIcons>(); }
    void init() {
        m_desktop = std::make_unique<Desktop>();
        m_controls = std::make_unique<FocusGlassControls>(m_desktop->controller);
        m_view = std::make_unique<QmlViewFixture>();
        ViewKitServices::install(m_view->engine(), m_icons);
    }
    void cleanup() {
        m_view.reset();
        m_controls.reset();
        m_desktop.reset();
    }

    // Dragging Blur from 85 % down to 40 % writes each step as it goes and
    // ends with exactly 0.4 in the file; appearing wrote nothing.
    void blurDragStoresWhereItEnds() {
        QVERIFY2(load(false), qPrintable(m_view->errors()));
        finishTurnAndWrites();
        QCOMPARE(m_desktop->writes, 0);
        QVERIFY(!QFile::exists(m_desktop->settings.filePath()));
        QCOMPARE(label(u"blur"_s), u"85%"_s);

        QList<double> stored;
        connect(&m_desktop->settings, &SettingsStore::recordChanged, this,
                [&] { stored << m_desktop->focus().blurOpacity; });
        drag(u"blur"_s, 0.85, 0.40);
        QVERIFY(stored.size() > 1);
        for (double value : stored)
            QCOMPARE(std::round(value * 100) / 100, value);
        QCOMPARE(stored.last(), 0.4);
        QCOMPARE(label(u"blur"_s), u"40%"_s);
        QCOMPARE(storedFocus().value(u"blurOpacity"_s).toDouble(), 0.4);
    }

    // Tint and Grain stop at the controller's ceilings, however far the
    // handle goes.
    void slidersStopAtTheirCeilings_data() {
        QTest::addColumn<QString>("slider");
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("ceiling");
        QTest::addColumn<QString>("shown");
        QTest::newRow("tint") << u"tint"_s << u"washOpacity"_s << 0.5 << u"50%"_s;
        QTest::newRow("grain") << u"grain"_s << u"grainOpacity"_s << 0.4 << u"40%"_s;
    }
    void slidersStopAtTheirCeilings() {
        QFETCH(QString, slider);
        QFETCH(QString, key);
        QFETCH(double, ceiling);
        QFETCH(QString, shown);
        QVERIFY2(load(false), qPrintable(m_view->errors()));
        QCOMPARE(item(slider + u".slider"_s)->property("to").toDouble(), ceiling);
        // Past the track's end, in the window's margin.
        drag(slider, 0.0, ceiling * 1.1);
        QCOMPARE(label(slider), shown);
        QCOMPARE(storedFocus().value(key).toDouble(), ceiling);
    }

    // Values a hand-edited file holds show as the labels read them; the
    // sliders hold them within range and write nothing until moved.
    void startsFromTheStoredValues_data() {
        QTest::addColumn<double>("blur");
        QTest::addColumn<QString>("blurLabel");
        QTest::addColumn<double>("sliderValue");
        QTest::newRow("0.125") << 0.125 << u"13%"_s << 0.125;
        QTest::newRow("1e300") << 1e300 << u"—%"_s << 1.0;
        QTest::newRow("-5") << -5.0 << u"-500%"_s << 0.0;
    }
    void startsFromTheStoredValues() {
        QFETCH(double, blur);
        QFETCH(QString, blurLabel);
        QFETCH(double, sliderValue);
        holdBlur(blur);
        const int writes = m_desktop->writes;
        QVERIFY2(load(false), qPrintable(m_view->errors()));
        finishTurnAndWrites();
        QCOMPARE(label(u"blur"_s), blurLabel);
        QCOMPARE(item(u"blur.slider"_s)->property("value").toDouble(), sliderValue);
        QCOMPARE(m_desktop->writes, writes);
        QCOMPARE(m_desktop->focus().blurOpacity, blur);
    }

    // The heading, the badge and the slider lines.
    void showsTheHeadingAndThreeSliders() {
        QVERIFY2(load(false), qPrintable(m_view->errors()));
        QCOMPARE(item(u"title"_s)->property("text").toString(), u"Glass"_s);
        QCOMPARE(item(u"subtitle"_s)->property("text").toString(),
                 u"Adjust while Focus is active"_s);
        QCOMPARE(item(u"live.label"_s)->property("text").toString(), u"Live"_s);
        QCOMPARE(item(u"icon"_s)->property("name").toString(), u"slider.horizontal.3"_s);
        // A theme icon, looked up off the main thread.
        QTRY_VERIFY(item(u"icon"_s)->property("known").toBool());
        const QList<QStringList> lines{{u"blur"_s, u"Blur"_s, u"drop.fill"_s, u"16%"_s},
                                       {u"tint"_s, u"Tint"_s, u"circle.fill"_s, u"16%"_s},
                                       {u"grain"_s, u"Grain"_s, u"waveform"_s, u"12%"_s}};
        qreal above = 0;
        for (const QStringList& line : lines) {
            QCOMPARE(item(line[0] + u".title"_s)->property("text").toString(), line[1]);
            QCOMPARE(item(line[0] + u".symbol"_s)->property("name").toString(), line[2]);
            QVERIFY2(item(line[0] + u".symbol"_s)->property("known").toBool(), qPrintable(line[2]));
            QCOMPARE(item(line[0] + u".slider"_s)->property("stepSize").toDouble(), 0.01);
            if (line[0] != u"blur"_s)
                QCOMPARE(label(line[0]), line[3]);
            const QRectF rect = sceneRect(line[0]);
            QVERIFY(rect.top() > above);
            above = rect.top();
        }
    }

    // Selected, the row has the launcher's selection look; unselected, a
    // faint separator border on no fill.
    void selectionLook_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("selected");
        QTest::newRow("light") << u"light"_s << false;
        QTest::newRow("light, selected") << u"light"_s << true;
        QTest::newRow("dark") << u"dark"_s << false;
        QTest::newRow("dark, selected") << u"dark"_s << true;
    }
    void selectionLook() {
        QFETCH(QString, theme);
        QFETCH(bool, selected);
        LauncherPalette* palette = LauncherPalette::of(m_view->engine());
        palette->setThemeID(theme);
        QVERIFY2(load(selected), qPrintable(m_view->errors()));
        QQuickItem* background = item(u"background"_s);
        QObject* border = background->property("border").value<QObject*>();
        QCOMPARE(background->property("radius").toDouble(), 8.0);
        QCOMPARE(border->property("width").toDouble(), 1.0);
        if (selected) {
            QCOMPARE(colorOf(background), palette->selectionFill().rgba());
            QCOMPARE(colorOf(border), palette->selectionStroke().rgba());
        } else {
            QCOMPARE(qAlpha(colorOf(background)), 0);
            const QColor stroke = border->property("color").value<QColor>();
            QCOMPARE(stroke.rgb(), palette->separator().rgb());
            QVERIFY(qAbs(stroke.alphaF() - palette->separator().alphaF() * 0.36 * 0.8) < 0.01);
        }
        QCOMPARE(colorOf(item(u"title"_s)), palette->primaryText().rgba());
        QCOMPARE(colorOf(item(u"subtitle"_s)), palette->secondaryText().rgba());
    }

    // Nothing in the row answers the pointer, so nothing in it takes
    // hover, controls included: a row that did would have the window look
    // through the list for it each frame rows move under a still pointer.
    void takesNoHover() {
        const ScopedHoverEffects hoverEffects;
        QVERIFY2(load(true), qPrintable(m_view->errors()));
        QCOMPARE(hoverTakers(m_view->root()), QStringList());
    }

    // Handed a result of another kind, the row takes no room and shows nothing.
    void otherResultsDrawNothing() {
        const QVariantMap other{{u"id"_s, u"orv.focus.setting.dim"_s},
                                {u"title"_s, u"Dim 30%"_s},
                                {u"rendererKey"_s, QString()},
                                {u"rowData"_s, DefaultRowData::withBadge(u"Focus"_s)}};
        QVERIFY2(m_view->load(rowSheet, {{u"result"_s, other}, {u"selected"_s, true}}),
                 qPrintable(m_view->errors()));
        QQuickItem* row = m_view->find(u"orv.focusGlassRow"_s);
        QCOMPARE(row->implicitHeight(), 0.0);
        QVERIFY(!row->isVisible());
        finishTurnAndWrites();
        QCOMPARE(m_desktop->writes, 0);
    }

    // Pictures to look at: light and dark, selected and not, and values of a
    // hand-edited file (at 2x under the "_2x" run).
    void screenshots_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<double>("blur");
        QTest::newRow("light") << u"light"_s << false << 0.85;
        QTest::newRow("light-selected") << u"light"_s << true << 0.85;
        QTest::newRow("dark") << u"dark"_s << false << 0.85;
        QTest::newRow("dark-selected") << u"dark"_s << true << 0.85;
        QTest::newRow("light-edited") << u"light"_s << true << 1e300;
    }
    void screenshots() {
        QFETCH(QString, theme);
        QFETCH(bool, selected);
        QFETCH(double, blur);
        holdBlur(blur);
        LauncherPalette* palette = LauncherPalette::of(m_view->engine());
        palette->setThemeID(theme);
        QVERIFY2(load(selected), qPrintable(m_view->errors()));
        palette->styleWindow(m_view->window());
        QVERIFY(
            !m_view
                 ->saveScreenshot(u"focusGlassRow-"_s + QString::fromUtf8(QTest::currentDataTag()))
                 .isEmpty());
    }

private:
    // The store holds `blur` as a hand-edited file would: unlimited, unsaved.
    void holdBlur(double blur) {
        SettingsRecord record = m_desktop->settings.record();
        record.focus.blurOpacity = blur;
        m_desktop->settings.setRecord(record);
    }
    bool load(bool selected) {
        const FocusGlassControlsResult result(m_desktop->focus(), m_controls.get());
        return m_view->load(rowSheet,
                            {{u"result"_s, rowValues(result)}, {u"selected"_s, selected}});
    }
    QQuickItem* item(const QString& name) const {
        return m_view->find(u"orv.focusGlassRow."_s + name);
    }
    QString label(const QString& slider) const {
        return item(slider + u".label"_s)->property("text").toString();
    }
    QRectF sceneRect(const QString& name) const {
        QQuickItem* found = item(name);
        return found->mapRectToScene(found->boundingRect());
    }
    // Where, in the window, the handle of `slider` sits at `value`.
    QPoint pointFor(const QString& slider, double value) const {
        QQuickItem* control = item(slider + u".slider"_s);
        const auto* handle = control->property("handle").value<QQuickItem*>();
        const double to = control->property("to").toDouble();
        const double left = control->property("leftPadding").toDouble() + handle->width() / 2;
        const double span = control->property("availableWidth").toDouble() - handle->width();
        const QPointF local(left + span * value / to, control->height() / 2);
        return control->mapToScene(local).toPoint();
    }
    // Presses the handle of `slider` where it stands at `from`, moves it in
    // small steps to `to` and lets go.
    void drag(const QString& slider, double from, double to) {
        QQuickWindow* window = m_view->window();
        const QPoint start = pointFor(slider, from);
        const QPoint end = pointFor(slider, to);
        QTest::mousePress(window, Qt::LeftButton, {}, start);
        constexpr int steps = 12;
        for (int step = 1; step <= steps; ++step)
            QTest::mouseMove(window, start + (end - start) * step / steps);
        QTest::mouseRelease(window, Qt::LeftButton, {}, end);
        finishTurnAndWrites();
    }
    // The focus object of "settings.json" as written.
    QJsonObject storedFocus() const {
        finishTurnAndWrites();
        return QJsonDocument::fromJson(readFileBytes(m_desktop->settings.filePath()))
            .object()
            .value(u"focus"_s)
            .toObject();
    }

    std::shared_ptr<FreedesktopIcons> m_icons;
    std::unique_ptr<Desktop> m_desktop;
    std::unique_ptr<FocusGlassControls> m_controls;
    std::unique_ptr<QmlViewFixture> m_view;
};

ORV_GUI_TEST_MAIN(FocusGlassControlsRowTest)
#include "tst_FocusGlassControlsRow.moc"
