// SPDX-License-Identifier: GPL-3.0-or-later
#include "DefaultLocale.h"
#include "OrvTest.h"
#include "Utilities/Calculator/ArithmeticScript.h"
#include "Utilities/Calculator/MathExpression.h"

#include <QLocale>

#include <cmath>

using namespace Qt::StringLiterals;
using Orv::evaluateMathExpression;
using Orv::formatMathResult;
using Orv::MathEvaluation;
using Orv::Testing::DefaultLocale;

namespace {

// The display text of `query` under `locale`; empty when it yields nothing.
QString displayIn(const QString& locale, const QString& query) {
    const DefaultLocale scope(locale);
    const std::optional<MathEvaluation> evaluation = evaluateMathExpression(query);
    if (!evaluation)
        return {};
    if (!std::isfinite(evaluation->value))
        return u"non-finite value"_s;
    return evaluation->display;
}

QString nested(int depth) {
    return QString(depth, u'(') + u"1+1"_s + QString(depth, u')');
}

} // namespace

class MathExpressionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every expected value of a row that evaluates was checked against a
    // JavaScript engine (V8: eval, then Intl.NumberFormat with at most ten
    // fraction digits rounding half to even), except that a value shown as
    // "-0" there is "0" here. An empty display means no row.
    void displayTexts_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("enUS");
        QTest::addColumn<QString>("deDE");
        const auto row = [](const QString& query, const QString& enUS, const QString& deDE) {
            QTest::addRow("%s", qPrintable(query)) << query << enUS << deDE;
        };
        const auto none = [&row](const QString& query) { row(query, {}, {}); };

        // The character test and trimming.
        row(u"2+2"_s, u"4"_s, u"4"_s);
        row(u"  7 * 6  "_s, u"42"_s, u"42"_s);
        row(u"1+1\n"_s, u"2"_s, u"2"_s);
        row(u"1+1\u00a0"_s, u"2"_s, u"2"_s);
        row(u"\u2003(2)"_s, u"2"_s, u"2"_s);
        row(u"(3)"_s, u"3"_s, u"3"_s);
        row(u"-5"_s, u"-5"_s, u"-5"_s);
        none(u"42"_s);
        none(u""_s);
        none(u"   "_s);
        none(u"pi*2"_s);
        none(u"1e3+1"_s);
        none(u"3 x 4"_s);
        none(u"1,5+1"_s);
        none(u"2+2="_s);
        none(u"1\t+1"_s);
        none(u"1\u00a0+1"_s);
        none(u"\uff12+\uff12"_s); // full-width digits
        none(u"1\u22121"_s);      // minus sign
        none(u"2\u00d73"_s);      // multiplication sign
        none(u"6\u00f72"_s);      // division sign

        // Numeric literals: legacy octal, leading and trailing full stops.
        row(u"(08.5)"_s, u"8.5"_s, u"8,5"_s);
        none(u"(01.5)"_s);
        row(u"(010)"_s, u"8"_s, u"8"_s);
        row(u"(09)"_s, u"9"_s, u"9"_s);
        row(u"(00)"_s, u"0"_s, u"0"_s);
        row(u"0178+0"_s, u"178"_s, u"178"_s);
        row(u"0800.5+0"_s, u"800.5"_s, u"800,5"_s);
        none(u"0177.5+0"_s);
        none(u"00.5+0"_s);
        row(u"(08.)"_s, u"8"_s, u"8"_s);
        none(u"(07.)"_s);
        row(u"0777777777777777777777777+0"_s, u"4,722,366,482,869,645,000,000"_s,
            u"4.722.366.482.869.645.000.000"_s);
        row(u"(3.)"_s, u"3"_s, u"3"_s);
        row(u"(.5)"_s, u"0.5"_s, u"0,5"_s);
        row(u"3.+1"_s, u"4"_s, u"4"_s);
        row(u".5+1"_s, u"1.5"_s, u"1,5"_s);
        none(u"(1..5)"_s);
        none(u"1.5.5"_s);
        none(u"(1).5"_s);
        none(u". 5+1"_s);

        // Maximal munch: "++" and "--" are update operators, never two signs.
        none(u"1--1"_s);
        none(u"2++2"_s);
        none(u"--1"_s);
        none(u"(1)--"_s);
        row(u"1- -1"_s, u"2"_s, u"2"_s);
        row(u"- -2"_s, u"2"_s, u"2"_s);
        row(u"+-+1"_s, u"-1"_s, u"-1"_s);
        none(u"2* *2"_s);
        none(u"2***2"_s);

        // Powers: right-associative; no signed operand left of "**".
        none(u"-2^2"_s);
        none(u"+2^2"_s);
        none(u"1+-2^2"_s);
        none(u"-(-2)^2"_s);
        none(u"2**-2**2"_s);
        none(u"2^-2^2"_s);
        row(u"(-2)^2"_s, u"4"_s, u"4"_s);
        row(u"2^3^2"_s, u"512"_s, u"512"_s);
        row(u"2**10"_s, u"1,024"_s, u"1.024"_s);
        row(u"2^-1"_s, u"0.5"_s, u"0,5"_s);
        row(u"2^-(1)"_s, u"0.5"_s, u"0,5"_s);
        row(u"2^0.5"_s, u"1.4142135624"_s, u"1,4142135624"_s);
        row(u"(0/0)^0"_s, u"1"_s, u"1"_s); // NaN ** 0 is 1
        none(u"1^(0/0)"_s);                // unlike C's pow
        none(u"(-1)^(1/0)"_s);             // unlike C's pow
        none(u"(-8)^(1/3)"_s);

        // Remainder with the dividend's sign; calls and broken syntax.
        row(u"-7%3"_s, u"-1"_s, u"-1"_s);
        row(u"7%-3"_s, u"1"_s, u"1"_s);
        row(u"-7.5%2"_s, u"-1.5"_s, u"-1,5"_s);
        none(u"(1)(2)"_s);
        none(u"1+"_s);
        none(u"(1+2"_s);
        none(u"1+2)"_s);
        none(u"()"_s);
        row(u"((2))"_s, u"2"_s, u"2"_s);

        // Comments and regular expression literals: "/" starts either.
        row(u"1//2"_s, u"1"_s, u"1"_s);
        row(u"1/*2*/+3"_s, u"4"_s, u"4"_s);
        row(u"1+/**/2"_s, u"3"_s, u"3"_s);
        none(u"1/**/2"_s);
        none(u"6/*2"_s);
        none(u"//1+1"_s);
        none(u"/*1+1*/"_s);
        row(u"/1/^0"_s, u"1"_s, u"1"_s);
        row(u"(/1/+1)^0"_s, u"1"_s, u"1"_s);
        none(u"/1/+1"_s); // a string
        none(u"2^/1/"_s); // NaN
        none(u"/1/2"_s);  // "2" would be a flag
        none(u"/(/^0"_s); // an invalid pattern
        none(u"-/1/^0"_s);

        // Values that are not finite.
        none(u"1/0"_s);
        none(u"-1/0"_s);
        none(u"0/0"_s);
        none(u"5%0"_s);
        none(u"10^400"_s);
        none(u"2^1024"_s);

        // Formatting: fractions, the integer threshold, zero, grouping.
        row(u"1/3"_s, u"0.3333333333"_s, u"0,3333333333"_s);
        row(u"10/4"_s, u"2.5"_s, u"2,5"_s);
        row(u"1/4"_s, u"0.25"_s, u"0,25"_s);
        row(u"0.1+0.2"_s, u"0.3"_s, u"0,3"_s);
        row(u"0.0000001+0"_s, u"0.0000001"_s, u"0,0000001"_s);
        row(u"0.00000000005+0"_s, u"0"_s, u"0"_s);                       // a tie, to even
        row(u"0.00000000015+0"_s, u"0.0000000002"_s, u"0,0000000002"_s); // a tie, to even
        row(u"0.00000000025+0"_s, u"0.0000000002"_s, u"0,0000000002"_s); // a tie, to even
        row(u"0.99999999999+0"_s, u"1"_s, u"1"_s);
        row(u"-0.99999999999+0"_s, u"-1"_s, u"-1"_s);
        row(u"2^-1074"_s, u"0"_s, u"0"_s);
        row(u"0*-1"_s, u"0"_s, u"0"_s);
        row(u"(-0)"_s, u"0"_s, u"0"_s);
        row(u"-1/10^20"_s, u"0"_s, u"0"_s); // rounds to zero: no sign
        row(u"1234*1000"_s, u"1,234,000"_s, u"1.234.000"_s);
        row(u"-1234.5*1"_s, u"-1,234.5"_s, u"-1.234,5"_s);
        row(u"1234.5678+0"_s, u"1,234.5678"_s, u"1.234,5678"_s);
        row(u"123456789.123456789+0"_s, u"123,456,789.12345679"_s, u"123.456.789,12345679"_s);
        row(u"999999999999999+0"_s, u"999,999,999,999,999"_s, u"999.999.999.999.999"_s);
        row(u"-999999999999999-0"_s, u"-999,999,999,999,999"_s, u"-999.999.999.999.999"_s);
        row(u"1000000000000000+0"_s, u"1,000,000,000,000,000"_s, u"1.000.000.000.000.000"_s);
        row(u"999999999999999.5+0"_s, u"999,999,999,999,999.5"_s, u"999.999.999.999.999,5"_s);
        row(u"2^53"_s, u"9,007,199,254,740,992"_s, u"9.007.199.254.740.992"_s);
        row(u"2^70"_s, u"1,180,591,620,717,411,300,000"_s, u"1.180.591.620.717.411.300.000"_s);
    }
    void displayTexts() {
        QFETCH(QString, query);
        QFETCH(QString, enUS);
        QFETCH(QString, deDE);
        QCOMPARE(displayIn(u"en_US"_s, query), enUS);
        QCOMPARE(displayIn(u"de_DE"_s, query), deDE);
    }

    // Integers too long for 64 bits are grouped by hand, as the locale groups.
    void longIntegersFollowTheLocalesGrouping_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("display");
        QTest::newRow("en_IN short") << u"en_IN"_s << 1234567.5 << u"12,34,567.5"_s;
        QTest::newRow("en_IN long")
            << u"en_IN"_s << std::pow(2.0, 70) << u"1,18,05,91,62,07,17,41,13,00,000"_s;
        QTest::newRow("de_CH long")
            << u"de_CH"_s << std::pow(2.0, 70) << u"1’180’591’620’717’411’300’000"_s;
    }
    void longIntegersFollowTheLocalesGrouping() {
        QFETCH(QString, locale);
        QFETCH(double, value);
        QFETCH(QString, display);
        const DefaultLocale scope(locale);
        QCOMPARE(formatMathResult(value), display);
    }

    // The value keeps what the display drops: the sign of zero.
    void valueIsTheExactDouble() {
        const std::optional<MathEvaluation> zero = evaluateMathExpression(u"0*-1"_s);
        QVERIFY(zero);
        QVERIFY(zero->value == 0 && std::signbit(zero->value));
        const std::optional<MathEvaluation> third = evaluateMathExpression(u"1/3"_s);
        QVERIFY(third);
        QCOMPARE(third->value, 1.0 / 3.0);
    }

    // Nesting as deep as a script engine follows still evaluates; deeper
    // nesting yields nothing instead of exhausting the stack.
    void deepNestingStopsAtTheLimit() {
        const int limit = Orv::maxArithmeticNesting;
        QCOMPARE(displayIn(u"en_US"_s, nested(limit)), u"2"_s);
        QCOMPARE(displayIn(u"en_US"_s, nested(limit + 1)), QString());
        QCOMPARE(displayIn(u"en_US"_s, nested(100'000)), QString());
        // Signs and powers take no stack at all.
        const QStringList signs(100'000, u"-"_s);
        QCOMPARE(displayIn(u"en_US"_s, signs.join(u' ') + u"1"_s), u"1"_s);
        const QStringList powers(100'000, u"1"_s);
        QCOMPARE(displayIn(u"en_US"_s, powers.join(u'^')), u"1"_s);
    }

    // One evaluation leaves nothing behind for the next.
    void aFailedEvaluationLeavesNoTrace() {
        QCOMPARE(displayIn(u"en_US"_s, u"((((1"_s), QString());
        QCOMPARE(displayIn(u"en_US"_s, u"2^2^2^(1"_s), QString());
        QCOMPARE(displayIn(u"en_US"_s, u"1+2"_s), u"3"_s);
    }
};

ORV_TEST_MAIN(MathExpressionTest)
#include "tst_MathExpression.moc"
