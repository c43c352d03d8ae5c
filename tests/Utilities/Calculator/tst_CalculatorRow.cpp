// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Search/DefaultRowData.h"
#include "HoverTakers.h"
#include "OrvTest.h"
#include "Platform/fake/FakeDesktopIcons.h"
#include "Platform/linux/FreedesktopIcons.h"
#include "QmlViewFixture.h"
#include "ScopedHoverEffects.h"
#include "Utilities/Calculator/CalculatorRowData.h"
#include "ViewKit/FileIconCache.h"
#include "ViewKit/LauncherPalette.h"
#include "ViewKit/ViewKitServices.h"

#include <QColor>
#include <QFontInfo>
#include <QQuickItem>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

Q_IMPORT_QML_PLUGIN(Orv_UtilitiesPlugin)
Q_IMPORT_QML_PLUGIN(Orv_ViewKitPlugin)

using namespace Orv;
using namespace Orv::Testing;
using namespace Qt::StringLiterals;

namespace {

constexpr int rowWidth = 520;

// One row as wide as a result list, on the panel's background.
const QByteArray rowSheet = R"(
import QtQuick
import Orv.Utilities
import Orv.ViewKit
Rectangle {
    id: sheet
    required property var result
    required property bool selected
    color: LauncherPalette.dark ? "#1e1e1e" : "#ececec"
    implicitWidth: 520
    implicitHeight: row.implicitHeight + 8
    CalculatorRow {
        id: row
        x: 0
        y: 4
        width: sheet.width
        result: sheet.result
        selected: sheet.selected
    }
}
)";

// What the result list hands a calculator row: the common values and its
// typed row data.
QVariantMap calculation(const QString& expression, const QString& display) {
    return {{u"id"_s, QString(u"calculator:"_s + expression + u'=' + display)},
            {u"title"_s, QString(expression + u" = "_s + display)},
            {u"rowData"_s,
             QVariant::fromValue(CalculatorRowData{.expression = expression, .display = display})}};
}

// Compared as 8-bit ARGB: a colour that passes through QML keeps its
// channels as floats.
QRgb colorOf(const QObject* item) {
    return item->property("color").value<QColor>().rgba();
}

} // namespace

class CalculatorRowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        // The icon cache outlives views: every test loads its icons afresh.
        FileIconCache::shared().clear();
        m_icons = std::make_shared<FakeDesktopIcons>();
        m_view = std::make_unique<QmlViewFixture>();
        ViewKitServices::install(m_view->engine(), m_icons);
    }
    void cleanup() {
        m_view.reset();
        FileIconCache::shared().clear();
    }

    void showsTheExpressionOverTheValue() {
        QVERIFY2(load(calculation(u"1234*1000"_s, u"1,234,000"_s), false),
                 qPrintable(m_view->errors()));
        QCOMPARE(item(u".expression"_s)->property("text").toString(), u"1234*1000 ="_s);
        QCOMPARE(item(u".display"_s)->property("text").toString(), u"1,234,000"_s);
        QCOMPARE(item(u".copyHint.label"_s)->property("text").toString(), u"Copy"_s);
    }

    // Icon, texts and hint side by side, centred, with the row's insets; the
    // hint at the trailing edge however short the value.
    void layout() {
        QVERIFY2(load(calculation(u"2+2"_s, u"4"_s), false), qPrintable(m_view->errors()));
        const QRectF icon = rect(u".icon"_s);
        const QRectF expression = rect(u".expression"_s);
        const QRectF display = rect(u".display"_s);
        const QRectF hint = rect(u".copyHint"_s);
        const QRectF symbol = rect(u".copyHint.symbol"_s);
        const qreal height = row()->height();

        // Layouts place items on whole pixels: centred means within half a pixel.
        const auto centred = [height](const QRectF& rect) {
            return qAbs(rect.center().y() - height / 2) <= 0.5;
        };
        QCOMPARE(icon.left(), 12.0);
        QCOMPARE(icon.size(), QSizeF(32, 32));
        QVERIFY(centred(icon));
        QCOMPARE(expression.left(), icon.right() + 14);
        QCOMPARE(display.left(), expression.left());
        QCOMPARE(display.top(), expression.bottom());
        QCOMPARE(expression.top(), 8.0);
        QCOMPARE(height, display.bottom() + 8);
        QCOMPARE(hint.right(), rowWidth - 12.0);
        QVERIFY(centred(hint));
        QCOMPARE(symbol.size(), QSizeF(11, 11));
        QCOMPARE(symbol.left(), hint.left() + 8);
    }

    // A long value is cut short on one line before it reaches the hint.
    void aLongValueStaysOnOneLine() {
        const QString digits(200, u'9');
        QVERIFY2(load(calculation(u"1+"_s + digits, digits), false), qPrintable(m_view->errors()));
        QQuickItem* display = item(u".display"_s);
        QVERIFY(display->property("truncated").toBool());
        QCOMPARE(display->property("lineCount").toInt(), 1);
        QVERIFY(rect(u".display"_s).right() <= rect(u".copyHint"_s).left());
    }

    // The expression and the value are drawn in a monospaced face, so digits
    // of successive results line up.
    void textsAreMonospaced_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<int>("weight");
        QTest::newRow("expression") << u".expression"_s << 11 << int(QFont::Normal);
        QTest::newRow("display") << u".display"_s << 22 << int(QFont::DemiBold);
    }
    void textsAreMonospaced() {
        QFETCH(QString, name);
        QFETCH(int, pixelSize);
        QFETCH(int, weight);
        QVERIFY2(load(calculation(u"7*6"_s, u"42"_s), false), qPrintable(m_view->errors()));
        const QFont font = item(name)->property("font").value<QFont>();
        QVERIFY2(QFontInfo(font).fixedPitch(), qPrintable(QFontInfo(font).family()));
        QCOMPARE(font.pixelSize(), pixelSize);
        QCOMPARE(int(font.weight()), weight);
    }

    // The icon is the desktop's calculator, found through the view kit's
    // table of other desktops' application ids: the theme's calculator icon.
    void showsTheCalculatorApplicationsIcon() {
        QVERIFY2(load(calculation(u"2+2"_s, u"4"_s), false), qPrintable(m_view->errors()));
        QCOMPARE(item(u".icon"_s)->property("source").toString(), u"bundle:com.apple.calculator"_s);
        QQuickItem* image = m_view->find(u"orv.fileIcon.image"_s);
        QVERIFY(image);
        QTRY_VERIFY(image->property("ready").toBool());
        const QPointF centre = image->mapToScene(image->boundingRect().center());
        const QImage frame = m_view->grab();
        const qreal ratio = m_view->devicePixelRatio();
        QCOMPARE(frame.pixelColor((centre * ratio).toPoint()).rgb(),
                 FakeDesktopIcons::colorFor(u"theme:accessories-calculator"_s).rgb());
    }

    // The hint's symbol is the copy symbol of the view kit's table, drawn.
    void theCopyHintShowsTheCopySymbol() {
        QVERIFY2(load(calculation(u"2+2"_s, u"4"_s), false), qPrintable(m_view->errors()));
        QQuickItem* symbol = item(u".copyHint.symbol"_s);
        QCOMPARE(symbol->property("name").toString(), u"doc.on.doc"_s);
        QVERIFY(symbol->property("known").toBool());
    }

    // Every colour is the launcher palette's, in both schemes.
    void colorsFollowThePalette_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("selected");
        QTest::newRow("light") << u"light"_s << false;
        QTest::newRow("light, selected") << u"light"_s << true;
        QTest::newRow("dark") << u"dark"_s << false;
        QTest::newRow("dark, selected") << u"dark"_s << true;
    }
    void colorsFollowThePalette() {
        QFETCH(QString, theme);
        QFETCH(bool, selected);
        LauncherPalette* palette = LauncherPalette::of(m_view->engine());
        palette->setThemeID(theme);
        QVERIFY2(load(calculation(u"2+2"_s, u"4"_s), selected), qPrintable(m_view->errors()));

        QQuickItem* background = item(u".background"_s);
        QObject* border = background->property("border").value<QObject*>();
        QCOMPARE(background->property("radius").toDouble(), 6.0);
        QCOMPARE(border->property("width").toDouble(), 1.0);
        if (selected) {
            QCOMPARE(colorOf(background), palette->selectionFill().rgba());
            QCOMPARE(colorOf(border), palette->selectionStroke().rgba());
        } else {
            QCOMPARE(qAlpha(colorOf(background)), 0);
            QCOMPARE(qAlpha(colorOf(border)), 0);
        }
        QCOMPARE(colorOf(item(u".expression"_s)), palette->secondaryText().rgba());
        QCOMPARE(colorOf(item(u".display"_s)), palette->primaryText().rgba());
        QCOMPARE(colorOf(item(u".copyHint.label"_s)), palette->secondaryText().rgba());
        QCOMPARE(colorOf(item(u".copyHint.symbol"_s)), palette->secondaryText().rgba());
        QCOMPARE(colorOf(item(u".copyHint.background"_s)), palette->quaternaryFill().rgba());

        // The palette changes under a row that stays.
        palette->setThemeID(theme == u"light"_s ? u"dark"_s : u"light"_s);
        QCOMPARE(colorOf(item(u".display"_s)), palette->primaryText().rgba());
    }

    // Nothing in the row answers the pointer, so nothing in it takes
    // hover, controls included: a row that did would have the window look
    // through the list for it each frame rows move under a still pointer.
    void takesNoHover() {
        const ScopedHoverEffects hoverEffects;
        QVERIFY2(load(calculation(u"2+2"_s, u"4"_s), true), qPrintable(m_view->errors()));
        QCOMPARE(hoverTakers(m_view->root()), QStringList());
    }

    // Handed a result of another kind, the row takes no room and shows nothing.
    void otherResultsDrawNothing() {
        const QVariantMap other{{u"id"_s, u"installed:org.gnome.Nautilus"_s},
                                {u"title"_s, u"Files"_s},
                                {u"rowData"_s, DefaultRowData::withBadge(u"Files"_s)}};
        QVERIFY2(load(other, true), qPrintable(m_view->errors()));
        QCOMPARE(row()->implicitHeight(), 0.0);
        QCOMPARE(row()->implicitWidth(), 0.0);
        QVERIFY(!item(u".background"_s)->isVisible());
        QVERIFY(!item(u".display"_s)->isVisible());
    }

    // Pictures to look at, drawn with the machine's icon theme: light and
    // dark, selected and not, a long value (at 2x under the "_2x" run).
    void screenshots_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("display");
        QTest::newRow("light") << u"light"_s << false << u"1234*1000"_s << u"1,234,000"_s;
        QTest::newRow("light-selected") << u"light"_s << true << u"2^0.5"_s << u"1.4142135624"_s;
        QTest::newRow("dark") << u"dark"_s << false << u"1234*1000"_s << u"1,234,000"_s;
        QTest::newRow("dark-selected") << u"dark"_s << true << u"2^0.5"_s << u"1.4142135624"_s;
        // An expression and a value far wider than the row.
        const QString nines(60, u'9');
        QTest::newRow("light-long") << u"light"_s << true << QString(nines + u"*"_s + nines)
                                    << QString(u"999,"_s.repeated(39) + u"999"_s);
    }
    void screenshots() {
        QFETCH(QString, theme);
        QFETCH(bool, selected);
        QFETCH(QString, expression);
        QFETCH(QString, display);
        m_view = std::make_unique<QmlViewFixture>();
        ViewKitServices::install(m_view->engine(), std::make_shared<FreedesktopIcons>());
        LauncherPalette* palette = LauncherPalette::of(m_view->engine());
        palette->setThemeID(theme);
        QVERIFY2(load(calculation(expression, display), selected), qPrintable(m_view->errors()));
        palette->styleWindow(m_view->window());
        QTRY_VERIFY(m_view->find(u"orv.fileIcon.image"_s)->property("ready").toBool());
        QVERIFY(
            !m_view
                 ->saveScreenshot(u"calculatorRow-"_s + QString::fromUtf8(QTest::currentDataTag()))
                 .isEmpty());
    }

private:
    bool load(const QVariantMap& result, bool selected) {
        return m_view->load(rowSheet, {{u"result"_s, result}, {u"selected"_s, selected}});
    }
    QQuickItem* row() const { return m_view->find(u"orv.calculatorRow"_s); }
    QQuickItem* item(const QString& name) const {
        return m_view->find(u"orv.calculatorRow"_s + name);
    }
    // An item's rectangle in the row's coordinates.
    QRectF rect(const QString& name) const {
        QQuickItem* found = item(name);
        return found ? found->mapRectToItem(row(), found->boundingRect()) : QRectF();
    }

    std::shared_ptr<FakeDesktopIcons> m_icons;
    std::unique_ptr<QmlViewFixture> m_view;
};

ORV_GUI_TEST_MAIN(CalculatorRowTest)
#include "tst_CalculatorRow.moc"
