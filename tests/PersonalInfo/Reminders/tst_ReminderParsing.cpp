// SPDX-License-Identifier: GPL-3.0-or-later
// How a typed text becomes a reminder: the trigger phrase and what follows
// it, the due date and the title left once the date phrases are cut out
// (with a detector that reports one phrase or two), and the title's clean-up.

#include "OrvTest.h"
#include "PersonalInfo/Reminders/Launcher/ReminderParsing.h"

using namespace Qt::StringLiterals;
using namespace Orv;

namespace {

// Two different instants, so that a test can tell which phrase gave the due date.
const QDateTime first(QDate(2026, 3, 27), QTime(17, 0), Qt::UTC);
const QDateTime second(QDate(2026, 3, 28), QTime(9, 0), Qt::UTC);

// A detector that reports `phrases` where they stand in the text, the first
// due at `first`, the others at `second`.
DatePhrases reporting(const QStringList& phrases) {
    // The phrases are captured by copy because the returned function outlives the argument, which
    // may be a temporary.
    return [phrases](const QString& text) {
        QList<DateMatch> found;
        for (const QString& phrase : phrases) {
            const qsizetype start = text.indexOf(phrase);
            // The instant depends on what has been found so far, not on the place in `phrases`: if
            // the first phrase is missing from the text, the next one found is due at `first`.
            if (start >= 0)
                found.append({start, phrase.size(), found.isEmpty() ? first : second});
        }
        return found;
    };
}

} // namespace

// Tests the parsing steps separately: the trigger phrase, the date cut from the text, and the
// clean-up of the title. The detector is replaced by a function, so no clock or zone is needed.
class ReminderParsingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void prefix_data() {
        QTest::addColumn<QString>("text");
        // No value means that the text has no trigger phrase; an empty string means that the
        // phrase is there with nothing after it.
        QTest::addColumn<std::optional<QString>>("remainder");
        const auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };
        row("the first phrase, the rest in its own case")
            << u"Remind me to Call Mom tomorrow at 5pm"_s
            << std::optional(u"Call Mom tomorrow at 5pm"_s);
        // "remind me to" does not fit here, so the shorter "remind me" applies and the later "to"
        // stays in the remainder.
        row("remind me, then the rest")
            << u"remind me tomorrow to call"_s << std::optional(u"tomorrow to call"_s);
        // A phrase includes its last space. Without it "remind me to" does not fit, "remind me"
        // does, and "to" is left over; compare the row with a space at the end, which leaves an
        // empty string.
        row("remind me to, trimmed before: the title is to")
            << u"remind me to"_s << std::optional(u"to"_s);
        row("remind alone") << u"remind"_s << std::optional<QString>();
        row("reminder is no phrase") << u"reminders"_s << std::optional<QString>();
        row("not at the start") << u"please remind me to call"_s << std::optional<QString>();
        row("add reminder to, in capitals")
            << u"ADD REMINDER TO Buy Milk"_s << std::optional(u"Buy Milk"_s);
        row("add reminder") << u"add reminder call Bo"_s << std::optional(u"call Bo"_s);
        // Two spaces keep "remind me" from fitting, so "remind" alone is the phrase and "me"
        // remains once trimmed.
        row("remind, then anything") << u"remind  me"_s << std::optional(u"me"_s);
        row("spaces and tabs trimmed")
            << u"remind me to \t buy milk\t "_s << std::optional(u"buy milk"_s);
        row("line breaks kept") << u"remind me to \nbuy\n"_s << std::optional(u"\nbuy\n"_s);
        row("nothing after the phrase") << u"remind me to "_s << std::optional(QString());
        // The phrase's last space carries an accent: one character of the
        // text, dropped whole.
        row("counted in characters") << u"remind me to \u0301buy"_s << std::optional(u"buy"_s);
    }
    void prefix() {
        QFETCH(QString, text);
        QFETCH(std::optional<QString>, remainder);
        QCOMPARE(parseReminderPrefix(text), remainder);
    }

    void dueDate_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("phrases");
        QTest::addColumn<ParsedReminder>("expected");
        const auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };
        row("one phrase") << u"Call Mom tomorrow at 5pm"_s << QStringList{u"tomorrow at 5pm"_s}
                          << ParsedReminder{u"Call Mom"_s, first};
        // Cutting both phrases leaves "Call Mom at", and the clean-up then drops the connector at
        // the end.
        row("two phrases: the first's date, both cut, the connector too")
            << u"Call Mom tomorrow at 5pm"_s << QStringList{u"tomorrow"_s, u"5pm"_s}
            << ParsedReminder{u"Call Mom"_s, first};
        row("only a date") << u"tomorrow"_s << QStringList{u"tomorrow"_s}
                           << ParsedReminder{QString(), first};
        // The second phrase is cut although its date is not used. "or" is not a connector, so it
        // stays in the title.
        row("two dates, the first's date")
            << u"pay rent friday or monday"_s << QStringList{u"friday"_s, u"monday"_s}
            << ParsedReminder{u"pay rent or"_s, first};
        row("no date") << u"buy   milk!!"_s << QStringList{}
                       << ParsedReminder{u"buy milk"_s, std::nullopt};
        row("in its typed case") << u"Buy MILK tomorrow"_s << QStringList{u"tomorrow"_s}
                                 << ParsedReminder{u"Buy MILK"_s, first};
    }
    void dueDate() {
        QFETCH(QString, text);
        QFETCH(QStringList, phrases);
        QFETCH(ParsedReminder, expected);
        QCOMPARE(extractDueDate(text, reporting(phrases)), expected);
    }

    // Without a detector the title is only cleaned.
    void noDetector() {
        // With no detector "tomorrow" stays as text, yet the trailing "at" still goes. The
        // expected value is in parentheses because the macro would split its braces at the comma.
        QCOMPARE(extractDueDate(u"call Mom tomorrow at"_s, nullptr),
                 (ParsedReminder{u"call Mom tomorrow"_s, std::nullopt}));
    }

    // A phrase reported beyond the text is passed over; the others are cut.
    void phraseOutsideTheText() {
        const DatePhrases wrong = [](const QString& text) {
            // In the 14 characters of "today buy milk" the second match starts at 12 and would end
            // at 22. It is skipped whole, not shortened, so "milk" keeps its last two letters.
            return QList<DateMatch>{{0, 5, first}, {text.size() - 2, 10, second}};
        };
        QCOMPARE(extractDueDate(u"today buy milk"_s, wrong),
                 (ParsedReminder{u"buy milk"_s, first}));
    }

    void cleanTitle_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        const auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };
        // Connectors are dropped at the end of the title, where a cut date leaves them; the next
        // row shows the same word kept at the start.
        row("a trailing el goes") << u"pay rent el"_s << u"pay rent"_s;
        row("el at the start stays") << u"el paso trip"_s << u"el paso trip"_s;
        row("on and the spaces after it go") << u"pay rent on   "_s << u"pay rent"_s;
        row("white space collapses, punctuation trimmed") << u"buy   milk!!"_s << u"buy milk"_s;
        // A connector of two words goes as one, while the "a" before "Ana" is left alone.
        row("a las") << u"llamar a Ana a las"_s << u"llamar a Ana"_s;
        row("AT in capitals") << u"Call Mom AT"_s << u"Call Mom"_s;
        // One pass removes "by" and then stops, so the "at" before it remains.
        row("one connector only") << u"call at by"_s << u"call at"_s;
        row("a word ending in on stays") << u"call Jon"_s << u"call Jon"_s;
        // Ñ is a letter: no word begins at the "on" after it.
        row("a word ending in on after Ñ stays") << u"visit Ñon"_s << u"visit Ñon"_s;
        row("no-break spaces are white space") << u"buy\u00a0\u00a0milk"_s << u"buy milk"_s;
        row("line breaks and tabs") << u"\n\tbuy milk\n"_s << u"buy milk"_s;
        // Punctuation is trimmed from both ends, but the comma between words is kept.
        row("punctuation inside stays") << u"«call Mom, then Dad»"_s << u"call Mom, then Dad"_s;
        row("a symbol is no punctuation") << u"wave 👋"_s << u"wave 👋"_s;
        // A title may come out empty, so callers must expect that.
        row("only punctuation") << u"?!…"_s << QString();
    }
    void cleanTitle() {
        QFETCH(QString, text);
        QFETCH(QString, title);
        QCOMPARE(cleanReminderTitle(text), title);
    }
};

ORV_TEST_MAIN(ReminderParsingTest)
#include "tst_ReminderParsing.moc"
