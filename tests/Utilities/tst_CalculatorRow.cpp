// SPDX-License-Identifier: GPL-3.0-or-later
#include "OrvTest.h"

#include <QColor>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>

// Checks how a calculator result row looks by loading the real QML file into a window of its own
// and reading item properties and geometry back by object name. The helper builds a result map,
// hands it to the row as an initial property and fixes the row's width. A test has to confirm that
// the row loaded before it touches any item, because without a root object there is nothing to
// search. Tests that compare positions also wait until the window is exposed.
Q_IMPORT_QML_PLUGIN(Orv_UtilitiesPlugin)

using namespace Qt::StringLiterals;

namespace {

const QUrl rowUrl(u"qrc:/qt/qml/Orv/Utilities/CalculatorRow.qml"_s);
constexpr int rowWidth = 520;

// What the result list hands a calculator row: the common values and details.
QVariantMap calculation(const QString& expression, const QString& display) {
    // For "2+2" and "4" the id is "calculator:2+2=4" and the title "2+2 = 4"; the details keep
    // both parts apart.
    return {{u"id"_s, QString(u"calculator:"_s + expression + u'=' + display)},
            {u"title"_s, QString(expression + u" = "_s + display)},
            {u"details"_s, QVariantMap{{u"expression"_s, expression}, {u"display"_s, display}}}};
}

// One row in a window of its own, as wide as a result list.
struct RowView {
    std::unique_ptr<QQuickView> view = std::make_unique<QQuickView>();

    // Initial properties apply when the root object is created, so they are set before the source.
    // If loading fails, the constructor stops before using the root, and the caller learns of it
    // through ready().
    RowView(const QVariantMap& result, bool selected) {
        view->engine()->addImportPath(u"qrc:/qt/qml"_s);
        view->setInitialProperties({{u"result"_s, result}, {u"selected"_s, selected}});
        // The window takes its size from the root item, so setting the root's width below also
        // widens the window.
        view->setResizeMode(QQuickView::SizeViewToRootObject);
        view->setSource(rowUrl);
        if (view->status() != QQuickView::Ready)
            return;
        root()->setWidth(rowWidth);
        view->show();
    }

    bool ready() const { return view->status() == QQuickView::Ready && view->rootObject(); }
    QQuickItem* root() const { return view->rootObject(); }
    // Searches the whole object tree below the root for the full object name and gives null when
    // nothing matches. The root must exist.
    QQuickItem* item(const QString& name) const {
        return root()->findChild<QQuickItem*>(u"orv.calculatorRow"_s + name);
    }
    // An item's rectangle in the row's coordinates.
    QRectF rect(const QString& name) const {
        // A missing item gives an empty rectangle rather than a null access.
        QQuickItem* found = item(name);
        return found ? found->mapRectToItem(root(), found->boundingRect()) : QRectF();
    }
};

} // namespace

class CalculatorRowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsTheExpressionOverTheValue() {
        RowView row(calculation(u"1234*1000"_s, u"1,234,000"_s), false);
        QVERIFY(row.ready());
        QCOMPARE(row.item(u".expression"_s)->property("text").toString(), u"1234*1000 ="_s);
        QCOMPARE(row.item(u".display"_s)->property("text").toString(), u"1,234,000"_s);
    }

    // Icon, texts and hint side by side, centred, with the row's insets; the
    // hint at the trailing edge however short the value.
    void layout() {
        RowView row(calculation(u"2+2"_s, u"4"_s), false);
        QVERIFY(row.ready());
        // Layouts settle while a frame is being prepared, so geometry is read only after the
        // window has been exposed.
        QVERIFY(QTest::qWaitForWindowExposed(row.view.get()));
        const QRectF icon = row.rect(u".icon"_s);
        const QRectF expression = row.rect(u".expression"_s);
        const QRectF display = row.rect(u".display"_s);
        const QRectF hint = row.rect(u".copyHint"_s);
        const qreal height = row.root()->height();

        // Layouts place items on whole pixels: centred means within half a pixel.
        const auto centred = [height](const QRectF& rect) {
            return qAbs(rect.center().y() - height / 2) <= 0.5;
        };
        // The horizontal positions follow from each other: the icon spans 12 to 44, the texts
        // start at 44 + 14 = 58, and the hint ends at 520 - 12 = 508.
        QCOMPARE(icon.left(), 12.0);
        QCOMPARE(icon.size(), QSizeF(32, 32));
        QVERIFY(centred(icon));
        QCOMPARE(expression.left(), icon.right() + 14);
        QCOMPARE(display.left(), expression.left());
        QCOMPARE(display.top(), expression.bottom());
        QCOMPARE(expression.top(), 8.0);
        // The row has no fixed height: it is the two stacked text lines plus 8 above and 8 below.
        QCOMPARE(height, display.bottom() + 8);
        QCOMPARE(hint.right(), rowWidth - 12.0);
        QVERIFY(centred(hint));
    }

    // A long value is cut short on one line before it reaches the hint.
    void aLongValueStaysOnOneLine() {
        const QString digits(200, u'9');
        RowView row(calculation(u"1+"_s + digits, digits), false);
        QVERIFY(row.ready());
        QVERIFY(QTest::qWaitForWindowExposed(row.view.get()));
        QQuickItem* display = row.item(u".display"_s);
        QVERIFY(display->property("truncated").toBool());
        QCOMPARE(display->property("lineCount").toInt(), 1);
        QVERIFY(row.rect(u".display"_s).right() <= row.rect(u".copyHint"_s).left());
    }

    void selectionTint_data() {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<double>("fillAlpha");
        QTest::addColumn<double>("borderAlpha");
        // The alphas are fractions of 1; an unselected row must have neither fill nor border.
        QTest::newRow("selected") << true << 0.18 << 0.46;
        QTest::newRow("not selected") << false << 0.0 << 0.0;
    }
    void selectionTint() {
        QFETCH(bool, selected);
        QFETCH(double, fillAlpha);
        QFETCH(double, borderAlpha);
        RowView row(calculation(u"2+2"_s, u"4"_s), selected);
        QVERIFY(row.ready());
        QQuickItem* background = row.item(u".background"_s);
        QVERIFY(background);
        const QColor fill = background->property("color").value<QColor>();
        // The border is a grouped property, an object with a colour of its own, so it is read in
        // two steps.
        const QColor border =
            background->property("border").value<QObject*>()->property("color").value<QColor>();
        // QColor stores channels as integers, so 0.18 need not come back exactly; both sides are
        // rounded to hundredths, here 18.
        QCOMPARE(qRound(fill.alphaF() * 100), qRound(fillAlpha * 100));
        QCOMPARE(qRound(border.alphaF() * 100), qRound(borderAlpha * 100));
        QCOMPARE(background->property("radius").toDouble(), 6.0);
        if (selected) {
            const QColor highlight = row.root()->property("selectionColor").value<QColor>();
            // rgb() leaves the alpha out, so this compares the hue alone, whatever the opacity
            // checked above.
            QCOMPARE(fill.rgb(), highlight.rgb());
            QCOMPARE(border.rgb(), highlight.rgb());
        }
    }

    // Handed a result of another kind, the row takes no room and shows nothing.
    void otherResultsDrawNothing() {
        const QVariantMap other{{u"id"_s, u"installed:org.gnome.Nautilus"_s},
                                {u"title"_s, u"Files"_s},
                                {u"details"_s, QVariantMap{}}};
        // Selected on purpose: even then the background must stay hidden.
        RowView row(other, true);
        QVERIFY(row.ready());
        // The helper sets an explicit width of 520, so only the implicit sizes tell what the row
        // itself asks for.
        QCOMPARE(row.root()->implicitHeight(), 0.0);
        QCOMPARE(row.root()->implicitWidth(), 0.0);
        QVERIFY(!row.item(u".background"_s)->isVisible());
        QVERIFY(!row.item(u".display"_s)->isVisible());
    }
};

ORV_GUI_TEST_MAIN(CalculatorRowTest)
#include "tst_CalculatorRow.moc"
