// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Matching/FuzzyMatcher.h"
#include "Core/Matching/MatchTextCache.h"
#include "OrvTest.h"

using namespace Qt::StringLiterals;

// Pins the scores and the text rules of fuzzy matching. Slots with a _data partner run once per
// row of its table, and QFETCH reads the columns by the names and types declared there, so both
// sides must change together. Scoring goes through plain strings and through prepared query and
// title objects, which have to agree. Normalising, word splitting, prefix testing and query
// expansion have tables of their own, because the scores rest on them. The last slot needs no
// table: it compares texts from a cache with freshly built ones.
class FuzzyMatcherTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Values fill the columns in the order these were added, and each must have its column's exact
    // type: a score is written 1000.0, since a plain 1000 would be an int.
    void fuzzyScore_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("keywords");
        QTest::addColumn<double>("score");
        const QStringList none;
        const QStringList sleepKeywords = {u"Quit all apps"_s, u"System"_s};

        // Title tiers, tried in order.
        QTest::newRow("title equal") << u"safari"_s << u"Safari"_s << none << 1000.0;
        QTest::newRow("title prefix") << u"saf"_s << u"Safari"_s << none << 900.0;
        // How much of the title is covered does not count: "saf" covers three of six characters,
        // "v" one of eighteen, and both score 900.
        QTest::newRow("one character prefix") << u"v"_s << u"Visual Studio Code"_s << none << 900.0;
        // Not the start of the title but of its second word, so the title prefix tier fails and
        // the next one answers.
        QTest::newRow("word prefix") << u"studio"_s << u"Visual Studio Code"_s << none << 820.0;
        // One character that starts a word is always a word prefix first, so
        // only queries of 2 or more ever reach the acronym tier.
        QTest::newRow("one character word prefix")
            << u"c"_s << u"Visual Studio Code"_s << none << 820.0;
        // The initials are "vsc", and "vs" is only their beginning: an acronym need not reach the
        // last word.
        QTest::newRow("acronym of 2") << u"vs"_s << u"Visual Studio Code"_s << none << 760.0;
        QTest::newRow("acronym of 3") << u"vsc"_s << u"Visual Studio Code"_s << none << 760.0;
        // "ode" starts no word and is no run of initials, so only the substring tier is left. It
        // asks for at least three characters, which the next row misses by one.
        QTest::newRow("substring of 3") << u"ode"_s << u"Visual Studio Code"_s << none << 620.0;
        QTest::newRow("substring of 2 is no match")
            << u"od"_s << u"Visual Studio Code"_s << none << 0.0;
        // Folded to "af" it does occur inside "safari", but two characters are too few for a
        // substring; "afa" in the next row has three.
        QTest::newRow("AF: no tier holds") << u"AF"_s << u"Safari"_s << none << 0.0;
        QTest::newRow("afa: substring") << u"afa"_s << u"Safari"_s << none << 620.0;
        QTest::newRow("no match") << u"xyz"_s << u"Safari"_s << none << 0.0;

        // Punctuation inside titles separates words but stays in the text.
        QTest::newRow("hyphen splits words") << u"fi"_s << u"Wi-Fi"_s << none << 820.0;
        // The words are "wi" and "fi", so the initials are "wf".
        QTest::newRow("acronym across a hyphen") << u"wf"_s << u"Wi-Fi"_s << none << 760.0;
        QTest::newRow("hyphen is part of the prefix") << u"wi-f"_s << u"Wi-Fi"_s << none << 900.0;
        // The hyphen stays in the normalised title, so "wi-fi" does not contain "wifi", and
        // neither word is long enough to start with it.
        QTest::newRow("joined words do not match") << u"wifi"_s << u"Wi-Fi"_s << none << 0.0;
        QTest::newRow("apostrophe splits words")
            << u"orsay"_s << u"Musée d'Orsay"_s << none << 820.0;
        QTest::newRow("acronym with apostrophe") << u"mdo"_s << u"Musée d'Orsay"_s << none << 760.0;
        // The dot splits "file" from "txt", so no word starts with "file.txt". The text keeps the
        // dot, and the substring tier finds the query there.
        QTest::newRow("dot inside a file name")
            << u"file.txt"_s << u"Report file.txt"_s << none << 620.0;

        // Normalisation: trimming, case and diacritics fold on both sides.
        QTest::newRow("query trimmed") << u"  safari\n"_s << u"Safari"_s << none << 1000.0;
        QTest::newRow("title trimmed") << u"safari"_s << u"\tSafari "_s << none << 1000.0;
        QTest::newRow("diacritic in title") << u"CAFE"_s << u"Café"_s << none << 1000.0;
        QTest::newRow("diacritic in query") << u"café"_s << u"CAFE"_s << none << 1000.0;
        // The accent is a code point of its own here, where "Café" above has it built into the
        // letter. Both spellings have to fold to the same text.
        QTest::newRow("combining accent") << u"cafe"_s << u"Cafe\u0301"_s << none << 1000.0;
        QTest::newRow("diacritic word prefix") << u"ecole"_s << u"Petite École"_s << none << 820.0;
        // Folding can lengthen a text: "ß" becomes "ss", so positions in the title and in its
        // folded form need not agree.
        QTest::newRow("full case folding") << u"strasse"_s << u"Straße"_s << none << 1000.0;
        QTest::newRow("dotted capital I") << u"istanbul"_s << u"İstanbul"_s << none << 1000.0;

        // Lengths count user-perceived characters: "🇩🇪" is one character
        // of four UTF-16 units, and a match never cuts one in half.
        QTest::newRow("flag query is one character") << u"🇫🇷"_s << u"Flags 🇩🇪🇫🇷"_s << none << 0.0;
        // "s", the space and the flag make three characters, just enough for the substring tier.
        QTest::newRow("three characters with a flag")
            << u"s 🇩🇪"_s << u"Flags 🇩🇪🇫🇷"_s << none << 620.0;
        // Half a flag still counts as a character, so the length of three is not what fails here.
        // A plain search by code units would find the query; the match is refused because it ends
        // inside the German flag.
        QTest::newRow("half a flag is no substring") << u"s 🇩"_s << u"Flags 🇩🇪🇫🇷"_s << none << 0.0;
        QTest::newRow("half a flag is no prefix") << u"🇩"_s << u"🇩🇪 Berlin"_s << none << 0.0;
        QTest::newRow("whole flag is a prefix") << u"🇩🇪"_s << u"🇩🇪 Berlin"_s << none << 900.0;

        // Synonyms, both ways between English and Spanish, whole query only.
        QTest::newRow("spanish to english") << u"descargas"_s << u"Downloads"_s << none << 1000.0;
        // The trailing space must be trimmed before the synonym lookup, or the key would not be
        // found.
        QTest::newRow("english to spanish") << u"Documents "_s << u"Documentos"_s << none << 1000.0;
        QTest::newRow("accented synonym") << u"Música"_s << u"Music"_s << none << 1000.0;
        // "photos" itself scores 0 against this title, but its synonym "pictures" equals it. The
        // highest score among the variants is the result.
        QTest::newRow("best variant wins") << u"photos"_s << u"Pictures"_s << none << 1000.0;
        // A synonym earns the tier it reaches, without a deduction: "photos" is a prefix of the
        // title, hence 900.
        QTest::newRow("synonym as prefix") << u"fotos"_s << u"Photos Library"_s << none << 900.0;
        QTest::newRow("synonym in a keyword")
            << u"downloads"_s << u"Files"_s << QStringList{u"Descargas"_s} << 520.0;
        // The entry for "photos" names both "imagenes" and "fotos", yet "imagenes" does not lead
        // to "fotos". Entries are not to be read backwards.
        QTest::newRow("table not symmetric") << u"imagenes"_s << u"Fotos"_s << none << 0.0;
        QTest::newRow("videos lists only movies") << u"videos"_s << u"Peliculas"_s << none << 0.0;
        QTest::newRow("words of a query have no synonyms")
            << u"my documents"_s << u"Documentos"_s << none << 0.0;

        // Keyword tiers, counted only when the title scores 0.
        QTest::newRow("keyword equal") << u"system"_s << u"Sleep"_s << sleepKeywords << 520.0;
        // The keyword tiers are 520, 460, 420 and 260. Even the best lies below 620, the lowest
        // title tier, so a hit in the title outranks one in a keyword.
        QTest::newRow("keyword prefix") << u"sys"_s << u"Sleep"_s << sleepKeywords << 460.0;
        QTest::newRow("keyword word prefix") << u"apps"_s << u"Sleep"_s << sleepKeywords << 420.0;
        // The query runs across two words of "Quit all apps", so no single word starts with it and
        // only the substring tier holds.
        QTest::newRow("keyword substring") << u"all a"_s << u"Sleep"_s << sleepKeywords << 260.0;
        QTest::newRow("keyword substring of 3") << u"uit"_s << u"Sleep"_s << sleepKeywords << 260.0;
        QTest::newRow("keyword substring of 2") << u"it"_s << u"Sleep"_s << sleepKeywords << 0.0;
        // These are the initials of "Quit all apps"; in a title they would score 760.
        QTest::newRow("keywords have no acronym") << u"qaa"_s << u"Sleep"_s << sleepKeywords << 0.0;
        QTest::newRow("keyword miss") << u"xyz"_s << u"Sleep"_s << sleepKeywords << 0.0;
        // "File system" comes first and gives 420 as a word prefix; "System" gives 460. The
        // maximum counts, not the first hit.
        QTest::newRow("best keyword counts")
            << u"sys"_s << u"Sleep"_s << QStringList{u"File system"_s, u"System"_s} << 460.0;
        QTest::newRow("keyword diacritics")
            << u"tele"_s << u"Call"_s << QStringList{u"Téléphone"_s} << 460.0;
        // The keyword would give 520, but the title already has 620 for "lee" inside "sleep", so
        // the keywords are not consulted.
        QTest::newRow("title substring hides keyword equal")
            << u"lee"_s << u"Sleep"_s << QStringList{u"lee"_s} << 620.0;
        QTest::newRow("title acronym hides keyword")
            << u"vs"_s << u"Visual Studio"_s << QStringList{u"vs"_s} << 760.0;
        // An empty title scores 0 like any other miss and leaves the answer to the keywords.
        QTest::newRow("empty title, keyword")
            << u"sys"_s << QString() << QStringList{u"System"_s} << 460.0;

        // Blank queries match nothing.
        QTest::newRow("empty query") << QString() << u"Safari"_s << sleepKeywords << 0.0;
        // Trimming leaves nothing, and that must not count as a prefix of everything, although
        // substringHasPrefix accepts an empty prefix.
        QTest::newRow("blank query") << u" \n\t"_s << u"Safari"_s << sleepKeywords << 0.0;
    }

    void fuzzyScore() {
        QFETCH(QString, query);
        QFETCH(QString, title);
        QFETCH(QStringList, keywords);
        QFETCH(double, score);
        QCOMPARE(Orv::fuzzyScore(query, title, keywords), score);

        // The prepared forms answer alike.
        QList<Orv::MatchText> prepared;
        // Keeps the order of the keywords, one prepared text for each.
        for (const QString& keyword : keywords)
            prepared.append(Orv::MatchText(keyword));
        const Orv::MatchQuery matchQuery(query);
        const Orv::MatchText matchTitle(title);
        QCOMPARE(Orv::fuzzyScore(matchQuery, matchTitle, prepared), score);
        // The mixed form: query and title prepared, keywords still plain strings.
        QCOMPARE(Orv::fuzzyScore(matchQuery, matchTitle, keywords), score);
    }

    // Strength is not a threshold on the score. An acronym in the title scores 760 and is weak,
    // while a keyword substring, worth 260, is strong. In a title only a prefix or a word prefix
    // counts; in a keyword a substring of three is enough.
    void isStrongMatch_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("keywords");
        QTest::addColumn<bool>("strong");
        const QStringList none;
        QTest::newRow("title prefix") << u"lock"_s << u"Lock Screen"_s << none << true;
        QTest::newRow("title word prefix") << u"scr"_s << u"Lock Screen"_s << none << true;
        QTest::newRow("acronym only") << u"ls"_s << u"Lock Screen"_s << none << false;
        QTest::newRow("substring only") << u"ock"_s << u"Lock Screen"_s << none << false;
        QTest::newRow("keyword substring of 3")
            << u"eep"_s << u"Lock Screen"_s << QStringList{u"sleep"_s} << true;
        QTest::newRow("keyword substring of 2")
            << u"ee"_s << u"Lock Screen"_s << QStringList{u"sleep"_s} << false;
        // Here a weak title hit does not hide the keyword, unlike in fuzzyScore, where the title's
        // 620 would end the search.
        QTest::newRow("keyword despite weak title")
            << u"ock"_s << u"Lock Screen"_s << QStringList{u"ock"_s} << true;
        QTest::newRow("synonym keyword")
            << u"descargas"_s << u"Open Folder"_s << QStringList{u"downloads"_s} << true;
        // Query and keyword are equal after trimming, and still nothing matches.
        QTest::newRow("blank") << u"  "_s << u"Lock Screen"_s << QStringList{u"  "_s} << false;
    }

    void isStrongMatch() {
        QFETCH(QString, query);
        QFETCH(QString, title);
        QFETCH(QStringList, keywords);
        QFETCH(bool, strong);
        QCOMPARE(Orv::isStrongMatch(query, title, keywords), strong);
    }

    // The normalised query comes first, then its synonyms in the order of the table.
    void expandQuery_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("variants");
        QTest::newRow("english folder")
            << u"Documents "_s << QStringList{u"documents"_s, u"documentos"_s};
        QTest::newRow("accented spanish") << u"Música"_s << QStringList{u"musica"_s, u"music"_s};
        // Synonyms are not expanded again: "photos" has "imagenes" in its own entry, which does
        // not show up here.
        QTest::newRow("table order")
            << u"fotos"_s << QStringList{u"fotos"_s, u"pictures"_s, u"photos"_s};
        QTest::newRow("whole query only") << u"my documents"_s << QStringList{u"my documents"_s};
        // An empty list, not a list holding an empty string, so there is no variant left to score.
        QTest::newRow("blank") << u" \n"_s << QStringList();
    }

    void expandQuery() {
        QFETCH(QString, query);
        QFETCH(QStringList, variants);
        QCOMPARE(Orv::expandQuery(query), variants);
    }

    // Queries are normalised before the lookup, so a key with a capital or an accent could never
    // be found. The count makes adding or dropping an entry a deliberate change here too.
    void synonyms_areNormalisedWithEighteenEntries() {
        const auto& synonyms = Orv::querySynonyms();
        QCOMPARE(synonyms.size(), 18);
        for (auto it = synonyms.cbegin(); it != synonyms.cend(); ++it) {
            QCOMPARE(Orv::normalizeForMatching(it.key()), it.key());
            for (const QString& synonym : it.value())
                QCOMPARE(Orv::normalizeForMatching(synonym), synonym);
        }
        // The order is part of the check, as expandQuery hands it on. The outer parentheses keep
        // the macro from splitting the braced list at its commas.
        QCOMPARE(synonyms.value(u"photos"_s),
                 (QStringList{u"pictures"_s, u"imagenes"_s, u"fotos"_s}));
    }

    void normalizeForMatching_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("normalized");
        QTest::newRow("ascii") << u"  Visual Studio Code\n"_s << u"visual studio code"_s;
        QTest::newRow("accents") << u"Crème Brûlée"_s << u"creme brulee"_s;
        QTest::newRow("sharp s") << u"STRAßE"_s << u"strasse"_s;
        // Only the ends are trimmed; a query with one space does not match a title with two.
        QTest::newRow("inner spacing kept") << u"a  b"_s << u"a  b"_s;
        QTest::newRow("non-latin") << u"Ωμέγα"_s << u"ωμεγα"_s;
        // Canonical decomposition breaks Hangul syllables into their letters, so a fold that
        // strips accents that way has to compose them again.
        QTest::newRow("hangul stays composed") << u"한국어"_s << u"한국어"_s;
    }

    void normalizeForMatching() {
        QFETCH(QString, text);
        QFETCH(QString, normalized);
        QCOMPARE(Orv::normalizeForMatching(text), normalized);
    }

    void splitWords_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("hyphen") << u"wi-fi"_s << QStringList{u"wi"_s, u"fi"_s};
        QTest::newRow("spaces") << u"visual studio code"_s
                                << QStringList{u"visual"_s, u"studio"_s, u"code"_s};
        QTest::newRow("one word") << u"textedit"_s << QStringList{u"textedit"_s};
        // The space and the bracket together separate only once: a run of separators yields no
        // empty word.
        QTest::newRow("numbers are word characters")
            << u"mp3 (2024)"_s << QStringList{u"mp3"_s, u"2024"_s};
        QTest::newRow("emoji separate") << u"go🚀now"_s << QStringList{u"go"_s, u"now"_s};
        QTest::newRow("none") << u" -- "_s << QStringList();
    }

    void splitWords() {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QCOMPARE(Orv::splitWords(text), words);
    }

    void substringHasPrefix_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("hasPrefix");
        QTest::newRow("prefix") << u"safari"_s << u"saf"_s << true;
        QTest::newRow("equal") << u"safari"_s << u"safari"_s << true;
        QTest::newRow("empty prefix") << u"safari"_s << QString() << true;
        QTest::newRow("word runs out") << u"saf"_s << u"safari"_s << false;
        QTest::newRow("different") << u"safari"_s << u"sav"_s << false;
        // The code units do match, but the prefix ends inside the flag, which is a single
        // character.
        QTest::newRow("half a character") << u"🇩🇪"_s << u"🇩"_s << false;
    }

    void substringHasPrefix() {
        QFETCH(QString, word);
        QFETCH(QString, prefix);
        QFETCH(bool, hasPrefix);
        QCOMPARE(Orv::substringHasPrefix(word, prefix), hasPrefix);
    }

    void cache_answersLikeFreshTextsAcrossGenerations() {
        // Two generations of two texts: asking for five texts in turn keeps
        // rotating generations, so each is met fresh, current and previous.
        Orv::MatchTextCache cache(2);
        const QStringList texts = {u"Visual Studio Code"_s, u"Café Noir"_s, u"Wi-Fi"_s,
                                   u"🇩🇪 Berlin"_s, u"Sleep"_s};
        for (int round = 0; round < 3; ++round) {
            for (qsizetype index = 0; index < texts.size(); ++index) {
                // Goes back over the texts met so far: the last index asks for texts 0 to 4, and
                // one round makes 1+2+3+4+5 = 15 lookups.
                for (qsizetype back = 0; back <= index; ++back) {
                    const Orv::MatchText fresh(texts.at(back));
                    // Held by value, so the comparisons below do not depend on what the cache
                    // keeps.
                    const Orv::MatchText cached = cache.get(texts.at(back));
                    QCOMPARE(cached.text(), fresh.text());
                    QCOMPARE(cached.acronym(), fresh.acronym());
                    QCOMPARE(cached.words(), fresh.words());
                    QCOMPARE(cached.characterCount(), fresh.characterCount());
                }
            }
        }
    }
};

ORV_TEST_MAIN(FuzzyMatcherTest)
#include "tst_FuzzyMatcher.moc"
