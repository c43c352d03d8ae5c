// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Storage/Json.h"
#include "Core/Storage/JsonObjectReader.h"
#include "OrvTest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <random>

namespace {

// Checks the JSON helpers: strict conversion of single values, encoding with sorted keys, dates as
// seconds, UUID texts and reading an object key by key. Fixtures written as JSON text pass through
// parseValue, which wraps them in brackets, because QJsonDocument takes only an array or an object
// at the top, and then takes element 0 out again. A malformed fixture ends the run instead of
// slipping through as an undefined value. The encoding test also parses its output with it, to see
// that nothing was lost.
QJsonValue parseValue(const QByteArray& text) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson("[" + text + "]", &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("bad fixture: %s", text.constData());
    return document.array().at(0);
}

} // namespace

class JsonTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void toBool_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("expected"); // -1: rejected
        QTest::newRow("true") << QByteArray("true") << 1;
        QTest::newRow("false") << QByteArray("false") << 0;
        // Numbers are not taken for booleans, not even 1 and 0.
        QTest::newRow("one") << QByteArray("1") << -1;
        QTest::newRow("zero") << QByteArray("0") << -1;
        QTest::newRow("string") << QByteArray("\"true\"") << -1;
        QTest::newRow("null") << QByteArray("null") << -1;
    }
    void toBool() {
        QFETCH(QByteArray, json);
        QFETCH(int, expected);
        const auto value = Orv::Json::toBool(parseValue(json));
        // Folds the optional into one int, so that a rejected value stays distinct from false.
        QCOMPARE(value ? int(*value) : -1, expected);
    }

    void toInteger_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("min");
        QTest::addColumn<qint64>("max");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<qint64>("expected");
        const qint64 u32max = 4294967295;
        QTest::newRow("plain") << QByteArray("49") << qint64(0) << u32max << true << qint64(49);
        // JSON has one number type, so "2.0" is as much an integer as "2"; only a real fraction is
        // refused.
        QTest::newRow("whole double")
            << QByteArray("2.0") << qint64(0) << u32max << true << qint64(2);
        QTest::newRow("fraction") << QByteArray("2.5") << qint64(0) << u32max << false << qint64(0);
        QTest::newRow("negative for unsigned")
            << QByteArray("-1") << qint64(0) << u32max << false << qint64(0);
        QTest::newRow("upper bound")
            << QByteArray("4294967295") << qint64(0) << u32max << true << u32max;
        // One past the limit must be refused, not wrapped round to 0.
        QTest::newRow("past upper bound")
            << QByteArray("4294967296") << qint64(0) << u32max << false << qint64(0);
        QTest::newRow("exponent") << QByteArray("1e3") << qint64(0) << u32max << true
                                  << qint64(1000);
        // Far outside qint64, where casting the double would be undefined behaviour; the range has
        // to be settled before any cast.
        QTest::newRow("huge") << QByteArray("1e300") << qint64(0) << u32max << false << qint64(0);
        QTest::newRow("string") << QByteArray("\"49\"") << qint64(0) << u32max << false
                                << qint64(0);
        QTest::newRow("bool") << QByteArray("true") << qint64(0) << u32max << false << qint64(0);
    }
    void toInteger() {
        QFETCH(QByteArray, json);
        QFETCH(qint64, min);
        QFETCH(qint64, max);
        QFETCH(bool, accepted);
        QFETCH(qint64, expected);
        const auto value = Orv::Json::toInteger(parseValue(json), min, max);
        QCOMPARE(value.has_value(), accepted);
        // Rejected rows carry 0 only to fill the column; there is no value to compare.
        if (accepted)
            QCOMPARE(*value, expected);
    }

    // Without explicit bounds the type sets them: quint32 takes 4294967295 and refuses -3, which
    // qint64 accepts.
    void toInteger_typedRange() {
        QCOMPARE(Orv::Json::toInteger<quint32>(parseValue("4294967295")),
                 std::optional<quint32>(4294967295u));
        QVERIFY(!Orv::Json::toInteger<quint32>(parseValue("-3")));
        QCOMPARE(Orv::Json::toInteger<qint64>(parseValue("-3")), std::optional<qint64>(-3));
    }

    void encode_data() {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("format");
        QTest::addColumn<QByteArray>("expected");
        const int pretty = int(Orv::Json::Format::Pretty);
        const int compact = int(Orv::Json::Format::Compact);
        // Keys are sorted on every level: "c" moves before "d" inside "a" as well. Arrays keep
        // their order.
        QTest::newRow("compact sorted")
            << QByteArray("{\"b\":1,\"a\":{\"d\":[1,2],\"c\":true}}") << compact
            << QByteArray("{\"a\":{\"c\":true,\"d\":[1,2]},\"b\":1}");
        // Pretty means two spaces for each level and a space on both sides of the colon.
        QTest::newRow("pretty sorted")
            << QByteArray("{\"b\":[1,\"x\"],\"a\":null}") << pretty
            << QByteArray("{\n  \"a\" : null,\n  \"b\" : [\n    1,\n    \"x\"\n  ]\n}");
        QTest::newRow("empty containers") << QByteArray("{\"a\":{},\"b\":[]}") << pretty
                                          << QByteArray("{\n  \"a\" : {},\n  \"b\" : []\n}");
        // Whole numbers lose their notation: 1.0 becomes 1, -0 becomes 0 and 3e2 becomes 300.
        QTest::newRow("whole number")
            << QByteArray("[1.0, -0, 3e2]") << compact << QByteArray("[1,0,300]");
        // Six significant digits, a common default, would turn the first number into 787654000;
        // all the digits have to survive.
        QTest::newRow("fraction keeps digits")
            << QByteArray("[787654321.125, 0.1]") << compact << QByteArray("[787654321.125,0.1]");
        // The control character U+0001 is written as a six-character escape and the newline as its
        // short one, while é and the slash stay as they are.
        QTest::newRow("escapes") << QByteArray("[\"q\\\"b\\\\n\\n\\u0001é/\"]") << compact
                                 << QByteArray("[\"q\\\"b\\\\n\\n\\u0001\xc3\xa9/\"]");
        // The literals are split before "b" because it is a hex digit: written in one piece, the
        // escape \x80 would swallow it.
        QTest::newRow("beyond the basic plane") << QByteArray("[\"a\xf0\x9f\x98\x80"
                                                              "b\\n\xf0\x9f\x91\x8d\"]")
                                                << compact
                                                << QByteArray("[\"a\xf0\x9f\x98\x80"
                                                              "b\\n\xf0\x9f\x91\x8d\"]");
        // The raw character and its escaped surrogate pair are the same string, so both come out
        // as the same four bytes.
        QTest::newRow("characters beyond the BMP as UTF-8")
            << QByteArray("[\"app.\xF0\x9F\x9A\x80\", \"\\ud83d\\ude80\"]") << compact
            << QByteArray("[\"app.\xF0\x9F\x9A\x80\",\"\xF0\x9F\x9A\x80\"]");
        // A surrogate without its partner has no UTF-8 form, so it stays an escape. Order matters:
        // low before high is no pair. In the last string the first high surrogate stays alone and
        // the second joins the low one.
        QTest::newRow("lone surrogates escaped")
            << QByteArray("[\"\\ud83d\", \"a\\ude80b\", \"\\ude80\\ud83d\", "
                          "\"\\ud83d\\ud83d\\ude80\"]")
            << compact
            << QByteArray("[\"\\ud83d\",\"a\\ude80b\",\"\\ude80\\ud83d\",\"\\ud83d"
                          "\xF0\x9F\x9A\x80\"]");
        QTest::newRow("emoji key") << QByteArray("{\"\xF0\x9F\x9A\x80\":1}") << compact
                                   << QByteArray("{\"\xF0\x9F\x9A\x80\":1}");
        // 9007199254740993 is 2^53 + 1, which a double cannot hold; going through one would give
        // ...992. The other two are the limits of qint64.
        QTest::newRow("integers past 2^53 exactly")
            << QByteArray("[9007199254740993, 9223372036854775807, -9223372036854775808]")
            << compact << QByteArray("[9007199254740993,9223372036854775807,-9223372036854775808]");
        // The first number is 2^63, one past the largest qint64. A double holds it exactly, so its
        // digits are still right.
        QTest::newRow("numbers past the integers stay doubles")
            << QByteArray("[9223372036854775808, 1e300, -1.5e-300]") << compact
            << QByteArray("[9223372036854775808,1e+300,-1.5e-300]");
        // "B" is 0x42 and "a" is 0x61, so capitals come first; neither case nor locale plays a
        // part.
        QTest::newRow("code point key order") << QByteArray("{\"b\":1,\"B\":2,\"a\":3}") << compact
                                              << QByteArray("{\"B\":2,\"a\":3,\"b\":1}");
    }
    void encode() {
        QFETCH(QByteArray, input);
        QFETCH(int, format);
        QFETCH(QByteArray, expected);
        const auto encoded = Orv::Json::encode(parseValue(input), Orv::Json::Format(format));
        QVERIFY(encoded);
        QCOMPARE(*encoded, expected);
        // What is written reads back as the same value.
        QCOMPARE(parseValue(*encoded), parseValue(input));
    }

    // An empty map, a single key that needs no sorting, and enough keys for the hash order to
    // differ from the sorted one.
    void encodeMap_writesWhatEncodeWrites_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("keys");
        for (const int keys : {0, 1, 500}) {
            QTest::addRow("compact, %d keys", keys) << int(Orv::Json::Format::Compact) << keys;
            QTest::addRow("pretty, %d keys", keys) << int(Orv::Json::Format::Pretty) << keys;
        }
    }
    void encodeMap_writesWhatEncodeWrites() {
        QFETCH(int, format);
        QFETCH(int, keys);
        QHash<QString, QJsonValue> map; // hash order is no order
        for (int i = 0; i < keys; ++i) {
            // 7 and 501 share no factor, so i * 7 % 501 differs for each i below 500 and no key
            // overwrites another: 1 gives 7, 72 gives 3. Every third key starts with a surrogate
            // pair instead of "k".
            const QString key = (i % 3 == 0 ? QStringLiteral("\U0001F680") : QStringLiteral("k")) +
                                QString::number(i * 7 % 501);
            // Odd entries hold a nested object, even ones a lone surrogate from U+D800 to U+D802,
            // so indentation and escaping are compared as well.
            map.insert(key, i % 2 ? QJsonValue(QJsonObject{{QStringLiteral("n"), i}})
                                  : QJsonValue(QString(QChar(0xD800 + i % 3))));
        }
        const auto identity = [](const QJsonValue& value) { return value; };
        const auto direct = Orv::Json::encodeMap(map, identity, Orv::Json::Format(format));
        QVERIFY(direct);
        // The reference takes the long way, building the JSON value first and encoding that; both
        // ways must give the same bytes.
        QCOMPARE(*direct,
                 *Orv::Json::encode(Orv::Json::fromMap(map, identity), Orv::Json::Format(format)));
        // A single value that cannot be written refuses the whole map, with no partial text.
        QVERIFY(!Orv::Json::encodeMap(
            QHash<QString, double>{{QStringLiteral("x"), qInf()}},
            [](double d) { return QJsonValue(d); }, Orv::Json::Format(format)));
    }

    // Keys from a few code units, the lowest and highest among them, with
    // long shared beginnings, some a prefix of others: the order is
    // QStringView's, whatever the number of keys.
    void sortByCodeUnit_ordersAsTheStringComparison_data() {
        QTest::addColumn<int>("keys");
        for (const int keys : {0, 1, 2, 15, 16, 17, 300, 3000})
            QTest::addRow("%d keys", keys) << keys;
    }
    void sortByCodeUnit_ordersAsTheStringComparison() {
        QFETCH(int, keys);
        // U+FFFF sorts after both surrogates by code unit, though the pair D83D DE80 stands for a
        // higher code point, so the two orders can be told apart. The NUL shows that lengths
        // count, not terminators.
        const char16_t units[] = {u'\0', u'a', u'b', u'/', 0xD83D, 0xDE80, 0xFFFF};
        // The fixed seed gives the same keys on each run, so a failure can be repeated.
        std::mt19937 random(44);
        QStringList texts;
        for (int i = 0; i < keys; ++i) {
            // Three of four texts share these 26 characters, and the tail adds 0 to 10 units.
            // Empty and equal texts can occur, so the sort has to cope with both.
            QString text = i % 4 == 0 ? QString() : QStringLiteral("orv.files./home/user/Docs/");
            for (auto length = random() % 11; length > 0; --length)
                text += QChar(units[random() % std::size(units)]);
            texts.append(text);
        }
        std::vector<Orv::Json::SortKey> sorted;
        for (qsizetype i = 0; i < texts.size(); ++i)
            sorted.push_back({texts.at(i), i});
        Orv::Json::sortByCodeUnit(sorted);
        // A copy, so that texts keeps its order: the indexes in the sort keys refer to it.
        QStringList expected = texts;
        std::sort(expected.begin(), expected.end(),
                  [](const QString& a, const QString& b) { return QStringView(a) < b; });
        QStringList actual;
        for (const Orv::Json::SortKey& key : sorted) {
            // Compared by content, not by position, so equal texts may come out in either order.
            QCOMPARE(key.key, texts.at(key.index)); // each index still names its key
            actual.append(key.key.toString());
        }
        QCOMPARE(actual, expected);
    }

    // JSON has no notation for NaN or infinity. One such number inside an array or object leaves
    // no result at all.
    void encode_rejectsNonFiniteNumbers() {
        QVERIFY(!Orv::Json::encode(QJsonArray{qQNaN()}, Orv::Json::Format::Compact));
        QVERIFY(!Orv::Json::encode(QJsonObject{{QStringLiteral("x"), qInf()}},
                                   Orv::Json::Format::Pretty));
    }

    void dates_areSecondsSince2001() {
        const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
        QCOMPARE(Orv::Json::toReferenceSeconds(reference), 0.0);
        QCOMPARE(Orv::Json::toReferenceSeconds(reference.addMSecs(1500)), 1.5);
        // Dates before the reference are negative: 23:59 on the day before is 60 seconds short of
        // it.
        QCOMPARE(
            Orv::Json::toReferenceSeconds(QDateTime(QDate(2000, 12, 31), QTime(23, 59), Qt::UTC)),
            -60.0);
        const QDateTime date(QDate(2026, 12, 14), QTime(8, 30, 15, 250), Qt::UTC);
        // The 250 ms have to survive as the fraction .25.
        QCOMPARE(Orv::Json::fromReferenceSeconds(Orv::Json::toReferenceSeconds(date)), date);
        // 86400 seconds are one day. The next two lines show what is no date: a string, even one
        // that reads like a date, and a number beyond the range.
        QCOMPARE(Orv::Json::toDate(parseValue("86400")), reference.addDays(1));
        QVERIFY(!Orv::Json::toDate(parseValue("\"2026-01-01\"")));
        QVERIFY(!Orv::Json::toDate(parseValue("1e300")));
        // Far from 2001, seconds * 1000 can miss the written millisecond
        // count by one; every written date must still read back as itself.
        for (const double seconds : {-4499999999999.9, 8999999999999.997, -8999999999999.999}) {
            // Near 9e12 neighbouring doubles lie 2^-9 seconds, about 2 ms, apart, so .997 is
            // already rounded when it is written here. Both directions have to settle on the same
            // value, hence the checks from the seconds and from the date.
            const QDateTime far = Orv::Json::fromReferenceSeconds(seconds);
            QCOMPARE(Orv::Json::toReferenceSeconds(far), seconds);
            QCOMPARE(Orv::Json::fromReferenceSeconds(Orv::Json::toReferenceSeconds(far)), far);
        }
    }

    void uuid_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("upper") << QStringLiteral("E621E1F8-C36C-495A-93FC-0C247A3E6E5F") << true;
        QTest::newRow("lower") << QStringLiteral("e621e1f8-c36c-495a-93fc-0c247a3e6e5f") << true;
        // The form QUuid itself writes by default, refused here: only 8-4-4-4-12 without braces
        // passes.
        QTest::newRow("braces") << QStringLiteral("{E621E1F8-C36C-495A-93FC-0C247A3E6E5F}")
                                << false;
        QTest::newRow("no hyphens") << QStringLiteral("E621E1F8C36C495A93FC0C247A3E6E5F") << false;
        // Still 36 characters with four hyphens, but grouped 7-5-4-4-12, so counting alone would
        // not catch it.
        QTest::newRow("hyphen moved")
            << QStringLiteral("E621E1F-8C36C-495A-93FC-0C247A3E6E5F") << false;
        QTest::newRow("not hex") << QStringLiteral("G621E1F8-C36C-495A-93FC-0C247A3E6E5F") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void uuid() {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        const auto parsed = Orv::Json::parseUuid(text);
        QCOMPARE(parsed.has_value(), accepted);
        // Text is written in upper case whatever the input was, so the lower-case row comes back
        // changed.
        if (accepted)
            QCOMPARE(Orv::Json::uuidText(*parsed), text.toUpper());
    }

    void reader_lenientPerKeyStrictPerValue() {
        const QJsonObject object =
            parseValue("{\"flag\":true,\"count\":3,\"name\":\"x\",\"gone\":null,\"bad\":\"1\"}")
                .toObject();
        // The reader carries an error state from call to call, so the order of the checks below
        // matters.
        Orv::JsonObjectReader reader(object);
        QCOMPARE(reader.boolean(u"flag"), std::optional(true));
        QCOMPARE(reader.integer<int>(u"count"), std::optional(3));
        QCOMPARE(reader.string(u"name"), std::optional(QStringLiteral("x")));
        // A missing key and a null both count as absent: no value, but no error either, as ok()
        // confirms below.
        QVERIFY(!reader.boolean(u"missing"));
        QVERIFY(!reader.string(u"gone"));
        QVERIFY(!reader.has(u"gone"));
        QVERIFY(reader.ok());
        // The key is there, but a string is not taken for a number, not even "1". From here on
        // ok() is false.
        QVERIFY(!reader.integer<int>(u"bad"));
        QVERIFY(!reader.ok());
        QCOMPARE(reader.error(), QStringLiteral("unexpected value for key \"bad\""));
        // A second failure, since 3 is no boolean. The error still names "bad": the first one is
        // kept.
        QVERIFY(!reader.boolean(u"count"));
        QCOMPARE(reader.error(), QStringLiteral("unexpected value for key \"bad\""));
    }
};

ORV_TEST_MAIN(JsonTest)
#include "tst_Json.moc"
