// SPDX-License-Identifier: GPL-3.0-or-later
// The placeholder walk over counting resolvers (braces, lengths, case,
// the argument, values never scanned again, graphemes, order), then the
// built-in resolvers over the fake clipboard and clock.

#include "Core/Formatting/DateStyles.h"
#include "Core/Storage/Json.h"
#include "LogCapture.h"
#include "OrvTest.h"
#include "Platform/fake/FakeClipboard.h"
#include "Platform/fake/FakeClock.h"
#include "TextExpansion/Placeholders/PlaceholderExpander.h"

#include <QCoro/QCoroFuture>
#include <QPromise>

#include <memory>

using namespace Orv;
using namespace Orv::Testing;
using namespace Qt::StringLiterals;
using Offers = QList<FakeClipboard::Offer>;

namespace {

// Checks how names in braces are replaced in a text, and what the built-in resolvers yield. init()
// builds a new expander over a fake clock and a fake clipboard for each run. The walk tests then
// register resolvers that note their runs in m_ran, so the calls and their order are compared as
// well as the text. Expansions that can end by themselves are awaited with QCoro::waitFor. Those
// held back midway are started through expandInto, which lets the test look at the state between
// steps.
QCoro::Task<std::optional<QString>> ready(std::optional<QString> value) {
    // Nothing is awaited here, so the task is complete when the call returns. `value` lives in the
    // coroutine's own frame, so a resolver lambda may hand in a temporary.
    co_return value;
}

/// Starts expanding `text`; `out` holds the result once the expansion ends.
/// The task must be kept until then.
QCoro::Task<> expandInto(PlaceholderExpander& expander, QString text, std::optional<QString>& out) {
    // The text is taken by value and moved on, so it needs nothing from the caller, but `expander`
    // and `out` are references that must outlive the task.
    out = co_await expander.expandPlaceholders(std::move(text));
}

// The two sides of the length limit: a name of 63 characters is still looked up, one of 64 is not.
const QString name63 = QString(63, u'n');
const QString name64 = QString(64, u'n');

} // namespace

// Lets addColumn and QFETCH carry a list of offers as a test column. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(Offers)

class PlaceholderExpanderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QTest calls this before each data row, not just once per test, so resolvers, runs and offers
    // of one row never reach the next.
    void init() {
        m_clock = std::make_unique<FakeClock>(QDateTime(QDate(2026, 3, 6), QTime(9, 30), Qt::UTC));
        m_clipboard = std::make_unique<FakeClipboard>();
        m_expander = std::make_unique<PlaceholderExpander>(*m_clipboard, *m_clock);
        m_ran.clear();
        // Back to zero, so the first "{uuid}" of each row gives "id-1".
        m_uuids = 0;
    }
    void cleanup() {
        // Reads still held by setReadsHang are let go while the expander and the clipboard both
        // exist. The expander then goes before the two fakes it was built on.
        m_clipboard->answerHungReads();
        m_expander.reset();
        m_clipboard.reset();
        m_clock.reset();
    }

    // The walk, over resolvers that record each run: "date" gives "DATE",
    // "uuid" a new "id-N" each time, "literal" the text "{date}", "none" no
    // value, and resolvers named "argument" and with 63 and 64 characters.
    void walk_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("argument");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("ran");
        // An invalid QVariant means no argument was passed. QVariant(QString()) is valid and means
        // an empty argument, which gives another result.
        const QVariant noArgument;
        const QString letters70(70, u'x');

        QTest::newRow("empty text") << QString() << noArgument << QString() << QStringList{};
        QTest::newRow("plain text")
            << u"no braces"_s << noArgument << u"no braces"_s << QStringList{};
        QTest::newRow("{}") << u"{}"_s << noArgument << u"{}"_s << QStringList{};
        QTest::newRow("unclosed {date")
            << u"at {date"_s << noArgument << u"at {date"_s << QStringList{};
        // The last brace has nothing after it to close it, so it is copied, and the placeholder
        // before it is still replaced.
        QTest::newRow("text ending in {")
            << u"{date} {"_s << noArgument << u"DATE {"_s << QStringList{u"date"_s};
        // The space counts as part of the name, and no resolver is called " date".
        QTest::newRow("{ date} is not trimmed")
            << u"{ date}"_s << noArgument << u"{ date}"_s << QStringList{};
        QTest::newRow("any case, each occurrence")
            << u"{date} at {DaTe}"_s << noArgument << u"DATE at DATE"_s
            << QStringList{u"date"_s, u"date"_s};
        QTest::newRow("a 63-character name is looked up")
            << u'{' + name63 + u'}' << noArgument << u"63"_s << QStringList{name63};
        // A resolver is registered under this name too, so the empty list of runs shows that the
        // length keeps the braces as text, not an unknown name.
        QTest::newRow("a 64-character name is text")
            << u'{' + name64 + u'}' << noArgument << u'{' + name64 + u'}' << QStringList{};
        // No "}" is within reach of the first brace, so that brace alone is copied and the walk
        // goes on behind it, where it finds "{uuid}".
        QTest::newRow("{ and 70 letters, then {uuid}")
            << u'{' + letters70 + u"{uuid}"_s << noArgument << u'{' + letters70 + u"id-1"_s
            << QStringList{u"uuid"_s};
        // Unlike the row above, a "}" is near. The name runs from the first brace to it, "x{date",
        // which nobody registered, so the whole stretch is copied and "date" does not run.
        QTest::newRow("{x{date} stays whole")
            << u"{x{date}"_s << noArgument << u"{x{date}"_s << QStringList{};
        // The name is "{date", up to the first "}", and is unknown. The second "}" is plain text.
        QTest::newRow("{{date}} stays whole")
            << u"{{date}}"_s << noArgument << u"{{date}}"_s << QStringList{};
        // A resolver named "argument" is registered as well, but the passed argument is used and
        // that resolver does not run.
        QTest::newRow("{ARGUMENT} with an argument")
            << u"q={ARGUMENT}"_s << QVariant(u"rust"_s) << u"q=rust"_s << QStringList{};
        // Without an argument the placeholder stays. The registered "argument" resolver is no
        // fallback, as the empty list of runs shows.
        QTest::newRow("{argument} without one")
            << u"q={argument}"_s << noArgument << u"q={argument}"_s << QStringList{};
        QTest::newRow("{argument} with an empty one")
            << u"q={argument}"_s << QVariant(QString()) << u"q="_s << QStringList{};
        QTest::newRow("an argument is not scanned")
            << u"{argument}"_s << QVariant(u"{date}"_s) << u"{date}"_s << QStringList{};
        // "date" runs once, for the placeholder in the text, and not for the "{date}" that
        // "literal" gives.
        QTest::newRow("a value is not scanned again")
            << u"{literal}/{date}"_s << noArgument << u"{date}/DATE"_s
            << QStringList{u"literal"_s, u"date"_s};
        // No value leaves "{none}" as written and does not stop the walk.
        QTest::newRow("a resolver without a value")
            << u"{none}{date}"_s << noArgument << u"{none}DATE"_s
            << QStringList{u"none"_s, u"date"_s};
        // U+0301 joins the brace before it into one grapheme, and that grapheme is not equal to
        // "{". In the next row the same happens to "}", which leaves "{date" unclosed.
        QTest::newRow("{ with a combining mark is no brace")
            << u"{\u0301date}"_s << noArgument << u"{\u0301date}"_s << QStringList{};
        QTest::newRow("} with a combining mark is no brace")
            << u"{date}\u0301"_s << noArgument << u"{date}\u0301"_s << QStringList{};
        // A skin tone, a flag and a joined family each take several code points, and must come out
        // unbroken on both sides of a replaced value.
        QTest::newRow("emoji around placeholders")
            << u"👋🏽{date}🇩🇪{uuid}👨‍👩‍👧"_s << noArgument
            << u"👋🏽DATE🇩🇪id-1👨‍👩‍👧"_s << QStringList{u"date"_s, u"uuid"_s};
        QTest::newRow("{uuid} {uuid}: two identifiers")
            << u"{uuid} {uuid}"_s << noArgument << u"id-1 id-2"_s
            << QStringList{u"uuid"_s, u"uuid"_s};
        QTest::newRow("unknown name") << u"{nope}"_s << noArgument << u"{nope}"_s << QStringList{};
    }
    void walk() {
        QFETCH(QString, text);
        QFETCH(QVariant, argument);
        QFETCH(QString, expected);
        QFETCH(QStringList, ran);
        registerCountingResolvers();
        // Only validity decides here. An empty string still becomes an argument, so "q={argument}"
        // gives "q=".
        const std::optional<QString> passed =
            argument.isValid() ? std::optional(argument.toString()) : std::nullopt;
        QCOMPARE(QCoro::waitFor(m_expander->expandPlaceholders(text, passed)), expected);
        QCOMPARE(m_ran, ran);
    }

    // A long run of braces too far from the next "}", each copied alone.
    void manyBraces_areCopied() {
        registerCountingResolvers();
        // The 70 spaces put the next "}" out of reach of even the last brace. Without them a brace
        // shortly before "{date}" would take it into its own name, as in "{{date}}". The length
        // matters too: searching to the end of the text from each brace would take about 200,000 ×
        // 200,000 / 2 = 20 billion steps.
        const QString copied = QString(200'000, u'{') + QString(70, u' ');
        QCOMPARE(QCoro::waitFor(m_expander->expandPlaceholders(copied + u"{date}"_s)),
                 copied + u"DATE"_s);
        QCOMPARE(m_ran, QStringList{u"date"_s});
    }

    // Resolvers run one at a time, in text order: the second waits for the
    // first. A resolver replaced while it waits still finishes.
    void resolvers_runOneAtATime() {
        // The promise is the switch that holds "slow" back: its future stays unfinished until
        // release.finish() below.
        QPromise<void> release;
        release.start();
        QFuture<void> released = release.future();
        // After the wait this coroutine uses none of its captures. They live in the lambda object
        // and not in the coroutine's frame, and the resolver is replaced below while it is
        // suspended.
        m_expander->registerResolver(u"slow"_s, [&]() -> QCoro::Task<std::optional<QString>> {
            m_ran << u"slow"_s;
            co_await released;
            co_return u"S"_s;
        });
        m_expander->registerResolver(u"fast"_s, [&] {
            m_ran << u"fast"_s;
            return ready(u"F"_s);
        });
        std::optional<QString> result;
        // A QCoro task starts at once and runs to its first real wait, so when this returns "slow"
        // has begun and "fast" must not have.
        QCoro::Task<> expansion = expandInto(*m_expander, u"{slow}{fast}"_s, result);
        QCOMPARE(m_ran, QStringList{u"slow"_s});
        // Names are compared without case, so this replaces "slow". The run already waiting still
        // gives "S", and only the later expansion gives "replaced".
        m_expander->registerResolver(u"SLOW"_s, [] { return ready(u"replaced"_s); });
        release.finish();
        // The waiting coroutine goes on through the event loop, which QTRY_VERIFY keeps turning.
        QTRY_VERIFY(result.has_value());
        QCOMPARE(*result, u"SF"_s);
        QCOMPARE(m_ran, (QStringList{u"slow"_s, u"fast"_s}));
        QCOMPARE(QCoro::waitFor(m_expander->expandPlaceholders(u"{slow}"_s)), u"replaced"_s);
    }

    // "date" and "time" are the clock's now in the date styles; "uuid" is a
    // new upper-case UUID each time.
    void dateTimeAndUuid() {
        const QDateTime now = m_clock->now();
        QCOMPARE(QCoro::waitFor(m_expander->expandPlaceholders(u"{date} at {time}"_s)),
                 DateStyles::mediumDate(now) + u" at "_s + DateStyles::shortTime(now));
        // Moves the clock from 6 March 09:30 to 15 April 10:30, so both the date and the time
        // change. A resolver that had kept the time of its construction or of its first run would
        // fail here.
        m_clock->setNow(now.addDays(40).addSecs(3600));
        QCOMPARE(QCoro::waitFor(m_expander->expandPlaceholders(u"{Date}|{TIME}"_s)),
                 DateStyles::mediumDate(m_clock->now()) + u'|' +
                     DateStyles::shortTime(m_clock->now()));

        const QStringList ids =
            QCoro::waitFor(m_expander->expandPlaceholders(u"{uuid} {uuid}"_s)).split(u' ');
        // Stops the test before ids[1] is read from too short a list.
        QCOMPARE(ids.size(), 2);
        QVERIFY(ids[0] != ids[1]);
        for (const QString& id : ids) {
            // 32 hex digits and 4 hyphens, so without the braces that QUuid::toString() adds by
            // default, which would make 38.
            QCOMPARE(id.size(), 36);
            QCOMPARE(id, id.toUpper());
            QVERIFY(Json::parseUuid(id).has_value());
        }
    }

    // "clipboard": the CLIPBOARD's text, read where the placeholder is.
    void clipboard_data() {
        QTest::addColumn<Offers>("offers");
        QTest::addColumn<QString>("expected");
        // The targets whose data was asked for. No row has more than one, so a second try after
        // the first choice would show.
        QTest::addColumn<QStringList>("dataReads");
        const QString utf8 = u"UTF8_STRING"_s;
        QTest::newRow("a text") << Offers{{utf8, "hello"}} << u"<hello>"_s << QStringList{utf8};
        // An empty clipboard text replaces the placeholder, whereas an empty selection leaves
        // "{selected}" in place.
        QTest::newRow("an empty text is a value")
            << Offers{{utf8, ""}} << u"<>"_s << QStringList{utf8};
        // The offered targets alone settle this row: the image data is not asked for.
        QTest::newRow("no text target")
            << Offers{{u"image/png"_s, "png"}} << u"<{clipboard}>"_s << QStringList{};
        QTest::newRow("no owner") << Offers{} << u"<{clipboard}>"_s << QStringList{};
        // The offers stand in the reverse of the preferred order, so the choice goes by target
        // name and not by position.
        QTest::newRow("UTF-8 before the others") << Offers{{u"STRING"_s, "latin"},
                                                           {u"text/plain;charset=utf-8"_s, "mime"},
                                                           {utf8, "utf8"}}
                                                 << u"<utf8>"_s << QStringList{utf8};
        QTest::newRow("the MIME type next")
            << Offers{{u"STRING"_s, "latin"}, {u"text/plain;charset=utf-8"_s, "mime"}}
            << u"<mime>"_s << QStringList{u"text/plain;charset=utf-8"_s};
        // The byte E9 is "é" in Latin-1 and would be incomplete as UTF-8, so the right output
        // proves the decoding.
        QTest::newRow("STRING as Latin-1")
            << Offers{{u"STRING"_s, "caf\xe9"}} << u"<café>"_s << QStringList{u"STRING"_s};
        // FF occurs nowhere in valid UTF-8. The bad byte becomes U+FFFD and the rest of the text
        // is kept.
        QTest::newRow("invalid UTF-8 with replacement characters")
            << Offers{{utf8, "a\xff"}} << u"<a\uFFFD>"_s << QStringList{utf8};
        // std::nullopt as data makes the fake's read fail though the target is offered. Compare
        // the empty text above, which is a value.
        QTest::newRow("a failed read")
            << Offers{{utf8, std::nullopt}} << u"<{clipboard}>"_s << QStringList{utf8};
        QTest::newRow("a copied placeholder stays literal")
            << Offers{{utf8, "{date}"}} << u"<{date}>"_s << QStringList{utf8};
    }
    void clipboard() {
        QFETCH(Offers, offers);
        QFETCH(QString, expected);
        QFETCH(QStringList, dataReads);
        m_clipboard->offer(offers);
        QCOMPARE(QCoro::waitFor(m_expander->expandPlaceholders(u"<{clipboard}>"_s)), expected);
        QCOMPARE(m_clipboard->dataReads(), dataReads);
    }

    // Each occurrence reads the clipboard anew, so a copy made between two
    // reads shows.
    void clipboard_isReadAtEachOccurrence() {
        m_clipboard->offer({{u"UTF8_STRING"_s, "first"}});
        int copies = 0;
        // Copies a new text in the middle of the walk. Its own value is an empty string, so it
        // adds nothing to the output, and the counter in "second 1" shows that it ran once.
        m_expander->registerResolver(u"copy"_s, [&] {
            m_clipboard->offer({{u"UTF8_STRING"_s, "second " + QByteArray::number(++copies)}});
            return ready(QString());
        });
        QCOMPARE(QCoro::waitFor(m_expander->expandPlaceholders(u"{clipboard}{copy}{Clipboard}"_s)),
                 u"firstsecond 1"_s);
    }

    // A clipboard owner that never answers: the placeholder stays once the
    // reader gives up.
    void clipboard_hungReadLeavesThePlaceholder() {
        m_clipboard->offer({{u"UTF8_STRING"_s, "secret"}});
        m_clipboard->setReadsHang(true);
        std::optional<QString> result;
        QCoro::Task<> expansion = expandInto(*m_expander, u"[{clipboard}]"_s, result);
        // The read is still held back, so there is no result yet.
        QVERIFY(!result);
        // A read that ends this way brings no text, so the placeholder stays although the offer
        // holds one.
        m_clipboard->answerHungReads();
        QTRY_VERIFY(result.has_value());
        QCOMPARE(*result, u"[{clipboard}]"_s);
    }

    // "selected": the PRIMARY selection's text; an empty one, none, or no
    // display leaves the placeholder.
    void selected_data() {
        QTest::addColumn<Offers>("primary");
        QTest::addColumn<bool>("display");
        QTest::addColumn<QString>("expected");
        // Log lines expected after both expansions together, not after each.
        QTest::addColumn<int>("lines");
        const QString utf8 = u"UTF8_STRING"_s;
        QTest::newRow("a selection") << Offers{{utf8, "picked"}} << true << u"<picked>"_s << 0;
        QTest::newRow("an empty selection counts as none")
            << Offers{{utf8, ""}} << true << u"<{selected}>"_s << 0;
        QTest::newRow("no selection") << Offers{} << true << u"<{selected}>"_s << 0;
        // The selection does hold a text here, so it is the missing display that leaves the
        // placeholder.
        QTest::newRow("no X display, said once")
            << Offers{{utf8, "picked"}} << false << u"<{selected}>"_s << 1;
    }
    void selected() {
        QFETCH(Offers, primary);
        QFETCH(bool, display);
        QFETCH(QString, expected);
        QFETCH(int, lines);
        // Another text on the clipboard, so that reading the wrong selection would show in the
        // output.
        m_clipboard->offer({{u"UTF8_STRING"_s, "on the clipboard"}});
        m_clipboard->offerPrimary(primary);
        m_clipboard->setWatchesChanges(display);
        LogCapture log;
        // Runs twice, so a message repeated at each use would give two lines instead of one.
        for (int i = 0; i < 2; ++i)
            QCOMPARE(QCoro::waitFor(m_expander->expandPlaceholders(u"<{selected}>"_s)), expected);
        QCOMPARE(log.lines().size(), lines);
        for (const QString& line : log.lines())
            QVERIFY(!line.contains(u"picked"_s));
    }

private:
    // Replaces the built-in "date" and "uuid" and adds the others. It has to run before the
    // expansion starts, and after init(), which makes the expander.
    void registerCountingResolvers() {
        const auto counting = [this](const QString& name, std::optional<QString> value) {
            // `name` and `value` are copied into the resolver because it outlives this call.
            m_expander->registerResolver(name, [this, name, value] {
                m_ran << name;
                return ready(value);
            });
        };
        counting(u"date"_s, u"DATE"_s);
        counting(u"literal"_s, u"{date}"_s);
        counting(u"none"_s, std::nullopt);
        counting(u"argument"_s, u"from a resolver"_s);
        counting(name63, u"63"_s);
        counting(name64, u"64"_s);
        // Written out because its value changes with each run. It is registered in capitals but
        // used as "{uuid}", so registered names are matched without case as well.
        m_expander->registerResolver(u"UUID"_s, [this] {
            m_ran << u"uuid"_s;
            return ready(u"id-"_s + QString::number(++m_uuids));
        });
    }

    std::unique_ptr<FakeClock> m_clock;
    std::unique_ptr<FakeClipboard> m_clipboard;
    // Declared after the fakes it refers to, so it would also be destroyed before them.
    std::unique_ptr<PlaceholderExpander> m_expander;
    QStringList m_ran;
    int m_uuids = 0;
};

ORV_TEST_MAIN(PlaceholderExpanderTest)
#include "tst_PlaceholderExpander.moc"
