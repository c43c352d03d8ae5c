// SPDX-License-Identifier: GPL-3.0-or-later
// The runs index of long clipboard texts: it never turns away a needle the
// text holds (every piece of a text of letters, accents, combining marks,
// CJK, emoji, controls and NUL), and it turns away needles the text lacks.

#include "Clipboard/Search/TextGrams.h"
#include "OrvTest.h"

using namespace Qt::StringLiterals;
using namespace Orv;

namespace {

// About 5,000 units of mixed script, with a NUL unit and surrogate pairs;
// its first and last units come nowhere else.
QString mixedText() {
    const QStringList pieces{u"lorem "_s,  u"Ipsum\n"_s,   u"caf\u00E9 "_s,  u"cafe\u0301 "_s,
                             u"日本語 "_s, u"🦀🦀 "_s, u"\t{x: 1}"_s,    QString(QChar(0)),
                             u"straße "_s, u"ΑΒΓ αβγ "_s,  u"/home/u/a b "_s};
    QString text = u"§"_s;
    for (int i = 0; text.size() < 5000; ++i)
        text += pieces.at((i * 7) % pieces.size());
    return text + u"✓XYZ"_s;
}

} // namespace

class TextGramsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyPieceOfTheTextMayBeThere() {
        const QString text = mixedText();
        const TextGrams grams(text);
        for (qsizetype start = 0; start < text.size(); ++start) {
            for (qsizetype length = 1; length <= 9 && start + length <= text.size(); ++length) {
                const QStringView piece = QStringView(text).mid(start, length);
                if (!grams.mayContain(piece))
                    QFAIL(qPrintable(
                        u"turned away the piece at %1, %2 units long"_s.arg(start).arg(length)));
            }
        }
        QVERIFY(grams.mayContain(text));
        QVERIFY(grams.mayContain(QStringView()));
    }

    void needlesTheTextLacksAreTurnedAway_data() {
        QTest::addColumn<QString>("needle");
        QTest::newRow("one letter") << u"q"_s;
        QTest::newRow("two letters, each in the text") << u"ml"_s;
        QTest::newRow("three letters, each pair in the text") << u"ume"_s;
        QTest::newRow("words out of order") << u"ipsum lorem"_s;
        QTest::newRow("upper case the text has in lower") << u"LOREM"_s;
        QTest::newRow("an emoji the text lacks") << u"🐍"_s;
        QTest::newRow("a CJK word the text lacks") << u"中文"_s;
        QTest::newRow("a long needle with one foreign letter") << u"lorem ipsvm"_s;
    }
    void needlesTheTextLacksAreTurnedAway() {
        QFETCH(QString, needle);
        const QString text = mixedText();
        QVERIFY(!text.contains(needle));
        QVERIFY(!TextGrams(text).mayContain(needle));
    }

    // The runs, not the text: a megabyte of a few words keeps few of them.
    void theIndexIsSmallerThanTheText() {
        QString text;
        while (text.size() < 1024 * 1024)
            text += u"alpha beta gamma delta "_s;
        const TextGrams grams(text);
        QVERIFY(grams.size() < 200);
        QVERIFY(grams.mayContain(u"gamma delta alpha"_s));
        QVERIFY(!grams.mayContain(u"lorem"_s));
    }
};

ORV_TEST_MAIN(TextGramsTest)
#include "tst_TextGrams.moc"
