// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Search/ModeKeywordMatch.h"
#include "OrvTest.h"

using namespace Qt::StringLiterals;

// The rows spell out one rule: the typed text, without the blanks around it and regardless of
// case, has to be a beginning of at least one keyword and must not be empty.
class ModeKeywordMatchTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // What typed at the root offers a mode's entry row, for the keywords of
    // a single-word mode, a mode with two words and an agent whose keyword
    // has capitals.
    void matchesModeKeyword_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("keywords");
        QTest::addColumn<bool>("offered");
        const QStringList clipboard{u"clipboard"_s};
        const QStringList focus{u"focus"_s, u"monocle"_s};
        QTest::newRow("the whole keyword") << u"clipboard"_s << clipboard << true;
        QTest::newRow("one letter") << u"c"_s << clipboard << true;
        QTest::newRow("a beginning") << u"clip"_s << clipboard << true;
        QTest::newRow("upper case") << u"CLIP"_s << clipboard << true;
        QTest::newRow("mixed case") << u"ClIpBoArD"_s << clipboard << true;
        // Tabs and line feeds are trimmed like spaces, but just at the ends; the row with a blank
        // inside "clip board" is refused.
        QTest::newRow("blanks and a line break around it") << u" \tclip\n"_s << clipboard << true;
        QTest::newRow("the first of two keywords") << u"foc"_s << focus << true;
        QTest::newRow("the second of two keywords") << u"Mono"_s << focus << true;
        // Case is ignored on both sides: lowering the typed text alone would not find "Codex" from
        // "cod".
        QTest::newRow("a keyword with capitals") << u"cod"_s << QStringList{u"Codex"_s} << true;
        // Needs case folding beyond ASCII, as É has to match é.
        QTest::newRow("accented capitals") << u"ÉVÉ"_s << QStringList{u"événements"_s} << true;
        // Near misses.
        QTest::newRow("one letter past the keyword") << u"clipboards"_s << clipboard << false;
        // The text may not run past the keyword, even when it starts with the whole of it.
        QTest::newRow("a second word") << u"clipboard x"_s << clipboard << false;
        QTest::newRow("a blank inside") << u"clip board"_s << clipboard << false;
        QTest::newRow("the middle of the keyword") << u"lip"_s << clipboard << false;
        QTest::newRow("a typo") << u"clpi"_s << clipboard << false;
        // "cus" ends "focus", but neither "focus" nor "monocle" begins with it.
        QTest::newRow("the end of the first keyword, the start of none")
            << u"cus"_s << focus << false;
        // Trimming leaves an empty text here, and an empty text is a beginning of every string. It
        // has to be refused separately, or blanks would offer every mode.
        QTest::newRow("only blanks") << u"  \n"_s << clipboard << false;
        QTest::newRow("nothing typed") << QString() << clipboard << false;
        QTest::newRow("no keywords") << u"c"_s << QStringList{} << false;
        // Guards the direction of the comparison: "c" does start with an empty keyword, but an
        // empty keyword does not start with "c".
        QTest::newRow("an empty keyword") << u"c"_s << QStringList{QString()} << false;
    }
    void matchesModeKeyword() {
        QFETCH(QString, typed);
        QFETCH(QStringList, keywords);
        QFETCH(bool, offered);
        QCOMPARE(Orv::matchesModeKeyword(typed, keywords), offered);
    }
};

ORV_TEST_MAIN(ModeKeywordMatchTest)
#include "tst_ModeKeywordMatch.moc"
