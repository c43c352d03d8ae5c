// SPDX-License-Identifier: GPL-3.0-or-later
#include "OrvTest.h"
#include "Shell/LaunchOptions.h"

using Orv::LaunchOptions;

namespace {

// None is written as an empty QSizeF (-1 × -1), which no accepted size can be.
QSizeF sizeOrEmpty(std::optional<QSizeF> size) {
    return size.value_or(QSizeF());
}

// Builds a command line with the value as an argument of its own, right behind the option. Rows
// that vary the order or the number of arguments write out their own list.
QStringList withSize(const QString& value) {
    return {QStringLiteral("orv"), LaunchOptions::panelSize, value};
}

QStringList withMargin(const QString& value) {
    return {QStringLiteral("orv"), LaunchOptions::panelTopMargin, value};
}

} // namespace

// Table-driven checks of how the launch options are read from an argument list. Each slot ending
// in _data fills a table, and Qt Test runs the slot of the same name once per row. The option
// readers get the list as a parameter, so no row depends on the arguments this test program was
// started with.
class LaunchOptionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void panelSize_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QSizeF>("expected");
        const QSizeF none;
        auto row = [](const char* name, const QStringList& arguments, QSizeF expected) {
            QTest::newRow(name) << arguments << expected;
        };
        // Goes through fromUtf8 and withSize, so a row gives only the text after the option. It
        // captures `row` by reference, which holds because both lambdas are used only inside this
        // function.
        auto value = [&](const char* name, const char* text, QSizeF expected) {
            row(name, withSize(QString::fromUtf8(text)), expected);
        };
        value("plain", "800x600", QSizeF(800, 600));
        value("capital X", "800X600", QSizeF(800, 600));
        // The lower bound is inclusive: 680 wide and 520 high pass together, while a height of
        // 519.9 further down is refused.
        value("the minimum", "680x520", QSizeF(680, 520));
        value("fractions", "800.5x600.25", QSizeF(800.5, 600.25));
        value("exponent, either case", "1E3x6e2", QSizeF(1000, 600));
        value("plus sign", "+800x600", QSizeF(800, 600));
        // Empty pieces between or around separators do not count, so "800xx600" still yields just
        // 800 and 600. Three pieces with content, as in "800x600x2", are refused instead of being
        // cut to the first two.
        value("doubled separator", "800xx600", QSizeF(800, 600));
        value("separators around", "x800x600x", QSizeF(800, 600));
        value("three pieces", "800x600x2", none);
        value("one number", "800", none);
        value("a word", "large", none);
        value("empty", "", none);
        value("only separators", "xx", none);
        // The order is width, then height: 800 would do as a height, but 600 is less than the 680
        // the width needs.
        value("swapped, width below the minimum", "600x800", none);
        value("swapped, both below the minimum", "520x680", none);
        value("height just below the minimum", "800x519.9", none);
        value("leading blank", " 800x600", none);
        value("leading tab", "\t800x600", none);
        value("blank before the height", "800x 600", none);
        value("blank after the width", "800 x600", none);
        value("trailing blank", "800x600 ", none);
        value("decimal comma", "800,5x600", none);
        // The x of the prefix is a separator here: the text falls apart into 0, 320 and 600, which
        // is one piece too many. The top margin has no separator and does accept a hexadecimal
        // number.
        value("hexadecimal holds an x", "0x320x600", none);
        value("infinite width", "infx600", none);
        value("infinite height, capitals", "800xINF", none);
        value("not a number", "nanx600", none);
        // 1e999 lies beyond the range of a double, so it must be refused just like a written
        // "inf".
        value("overflows to infinity", "1e999x600", none);
        // The upper bound is inclusive and holds for each side: 16384 passes, 16385 and 16384.5 do
        // not.
        value("the largest", "16384x16384", QSizeF(16384, 16384));
        value("too wide", "16385x600", none);
        value("too tall", "800x16384.5", none);
        row("option absent", {QStringLiteral("orv"), QStringLiteral("800x600")}, none);
        row("option as the last argument", {QStringLiteral("orv"), LaunchOptions::panelSize}, none);
        row("option in another case",
            {QStringLiteral("orv"), QStringLiteral("--UITEST-PANEL-SIZE"),
             QStringLiteral("800x600")},
            none);
        row("value joined to the option", {QStringLiteral("--uitest-panel-size=800x600")}, none);
        // Whatever follows the option is its value, even another option. The reset option is no
        // size, and the search does not go on to the 800x600 behind it.
        row("next option taken as the value",
            {LaunchOptions::panelSize, LaunchOptions::resetState, QStringLiteral("800x600")}, none);
        row("first occurrence wins",
            {LaunchOptions::panelSize, QStringLiteral("800x600"), LaunchOptions::panelSize,
             QStringLiteral("900x700")},
            QSizeF(800, 600));
        // The first occurrence alone decides: "big" gives no size, although a valid 900x700
        // follows later.
        row("a bad first occurrence is not skipped",
            {LaunchOptions::panelSize, QStringLiteral("big"), LaunchOptions::panelSize,
             QStringLiteral("900x700")},
            none);
    }

    void panelSize() {
        QFETCH(QStringList, arguments);
        QFETCH(QSizeF, expected);
        QCOMPARE(sizeOrEmpty(LaunchOptions::uitestPanelSize(arguments)), expected);
    }

    void panelTopMargin_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<double>("expected"); // -1: none
        auto value = [](const char* name, const char* text, double expected) {
            QTest::newRow(name) << withMargin(QString::fromUtf8(text)) << expected;
        };
        value("zero", "0", 0);
        value("whole", "200", 200);
        value("fraction", "12.5", 12.5);
        // The same prefix that breaks a size is fine here, as the whole text is one number: 0x10
        // is 16.
        value("hexadecimal, as strtod reads it", "0x10", 16);
        value("the largest", "16384", 16384);
        value("too large", "16384.01", -1);
        value("negative", "-1", -1);
        value("leading blank", " 10", -1);
        value("leading line feed", "\n10", -1);
        value("trailing blank", "10 ", -1);
        value("empty", "", -1);
        value("a word", "ten", -1);
        value("decimal comma", "12,5", -1);
        value("infinity", "inf", -1);
        value("spelled-out infinity", "infinity", -1);
        value("not a number", "nan", -1);
        value("overflows to infinity", "1e999", -1);
        // The expected value is written -1.0 because a row's data must have exactly the column's
        // type; a plain -1 would be an int in a column of double.
        QTest::newRow("option as the last argument")
            << QStringList{QStringLiteral("orv"), LaunchOptions::panelTopMargin} << -1.0;
        QTest::newRow("option absent") << QStringList{QStringLiteral("orv")} << -1.0;
    }

    void panelTopMargin() {
        QFETCH(QStringList, arguments);
        QFETCH(double, expected);
        // A margin of 0 is valid, so 0 could not stand for none; the accepted rows run from 0 to
        // 16384, which leaves -1 free.
        QCOMPARE(LaunchOptions::uitestPanelTopMargin(arguments).value_or(-1), expected);
    }

    void presence_isExactWholeArgument_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("present");
        QTest::newRow("exact") << QStringList{QStringLiteral("orv"), LaunchOptions::resetState}
                               << true;
        // Presence does not depend on the position: the reset option counts even where the size
        // option before it would take it as its value.
        QTest::newRow("as a value too")
            << QStringList{LaunchOptions::panelSize, LaunchOptions::resetState} << true;
        QTest::newRow("other case") << QStringList{QStringLiteral("--UITEST-RESET-STATE")} << false;
        QTest::newRow("with a value")
            << QStringList{QStringLiteral("--uitest-reset-state=1")} << false;
        QTest::newRow("blank around")
            << QStringList{QStringLiteral(" --uitest-reset-state")} << false;
        QTest::newRow("absent") << QStringList{QStringLiteral("orv")} << false;
    }

    void presence_isExactWholeArgument() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, present);
        QCOMPARE(LaunchOptions::contains(LaunchOptions::resetState, arguments), present);
    }
};

// The Q_OBJECT class is declared in a .cpp file, so its moc output has to be included below it, or
// the meta-object would be missing at link time.
ORV_TEST_MAIN(LaunchOptionsTest)
#include "tst_LaunchOptions.moc"
