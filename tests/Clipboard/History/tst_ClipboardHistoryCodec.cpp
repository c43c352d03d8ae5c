// SPDX-License-Identifier: GPL-3.0-or-later
// "clipboard.json": which files are read, and what is written.

#include "Clipboard/History/ClipboardHistoryCodec.h"
#include "Clipboard/History/ClipboardTextFiles.h"
#include "OrvTest.h"

#include <QJsonArray>

using Orv::ClipboardEntry;
using Orv::ClipboardHistoryCodec;
namespace Json = Orv::Json;

namespace {

// Parsing and decoding can each fail, and both failures come out as an empty optional. A test that
// expects a refusal therefore can't tell malformed JSON from well-formed JSON of the wrong shape.
std::optional<ClipboardHistoryCodec::History> decodeBytes(const QByteArray& bytes) {
    const std::optional<QJsonValue> json = Json::parse(bytes);
    return json ? ClipboardHistoryCodec::decode(*json) : std::nullopt;
}

// One element holding every required key; `extra` is spliced in after them.
QByteArray element(const QByteArray& extra = {}) {
    // The raw string leaves its object open so that the closing brace can follow `extra`. A
    // non-empty `extra` has to start with its own comma, as in `, "text": null`, or the result is
    // no longer JSON.
    return R"({"id": "0A7F3C2E-5B1D-4E8F-9A6B-3C2D1E0F9A8B", "kind": "text", "createdAt": 10.5,
               "pinned": false)" +
           extra + "}";
}

} // namespace

// Exercises the codec in both directions without a store or files: bytes go through decodeBytes()
// into a history, and histories go through write() and back. The slots share no state, so they can
// run alone or in another order. Qt Test calls decode_data() first and then decode() once for each
// row it added.
class ClipboardHistoryCodecTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Rows that drop or damage a required key spell the object out, because element() can only add
    // to a complete one. Each of those rows breaks a single thing, so a failure points at one
    // rule.
    void decode_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("entries"); // -1: the whole file is refused
        // A bare key and value without commas or braces, so a row can put it first or last in its
        // object.
        const QByteArray id = R"("id": "0A7F3C2E-5B1D-4E8F-9A6B-3C2D1E0F9A8B")";
        QTest::newRow("empty array") << QByteArray("[]") << 0;
        QTest::newRow("one entry") << "[" + element() + "]" << 1;
        QTest::newRow("text and image name")
            << "[" + element(R"(, "text": "a", "imageRelativePath": "b.png")") + "]" << 1;
        QTest::newRow("null text") << "[" + element(R"(, "text": null)") + "]" << 1;
        QTest::newRow("unknown keys ignored")
            << "[" + element(R"(, "source": "app", "version": 3)") + "]" << 1;
        QTest::newRow("keys in any order")
            << QByteArray(R"([{"pinned": true, "createdAt": 0, "kind": "image", )" + id + "}]")
            << 1;
        // Both elements carry the same id and still count as two: decoding does not drop
        // duplicates.
        QTest::newRow("two entries") << "[" + element() + "," + element() + "]" << 2;
        QTest::newRow("missing id")
            << QByteArray(R"([{"kind": "text", "createdAt": 1, "pinned": false}])") << -1;
        QTest::newRow("missing kind")
            << QByteArray(R"([{)" + id + R"(, "createdAt": 1, "pinned": false}])") << -1;
        QTest::newRow("missing createdAt")
            << QByteArray(R"([{)" + id + R"(, "kind": "text", "pinned": false}])") << -1;
        QTest::newRow("missing pinned")
            << QByteArray(R"([{)" + id + R"(, "kind": "text", "createdAt": 1}])") << -1;
        // 0 must not pass for false; the type of a required key is checked, not its truth value.
        QTest::newRow("pinned as a number")
            << QByteArray(R"([{)" + id + R"(, "kind": "text", "createdAt": 1, "pinned": 0}])")
            << -1;
        QTest::newRow("createdAt as a string")
            << QByteArray(R"([{)" + id + R"(, "kind": "text", "createdAt": "1", "pinned": false}])")
            << -1;
        // An optional key may be absent or null, as the rows above show, but a value of the wrong
        // type still refuses the file.
        QTest::newRow("text as a number") << "[" + element(R"(, "text": 5)") + "]" << -1;
        QTest::newRow("image name as an array")
            << "[" + element(R"(, "imageRelativePath": ["a"])") + "]" << -1;
        QTest::newRow("unknown kind")
            << QByteArray(R"([{)" + id + R"(, "kind": "url", "createdAt": 1, "pinned": false}])")
            << -1;
        QTest::newRow("kind as null")
            << QByteArray(R"([{)" + id + R"(, "kind": null, "createdAt": 1, "pinned": false}])")
            << -1;
        // QUuid itself parses the braced form, so the codec has to check the spelling as well; a
        // successful QUuid conversion is not enough.
        QTest::newRow("id in braces")
            << QByteArray(R"([{"id": "{0A7F3C2E-5B1D-4E8F-9A6B-3C2D1E0F9A8B}", "kind": "text",
                             "createdAt": 1, "pinned": false}])")
            << -1;
        QTest::newRow("id not a UUID")
            << QByteArray(R"([{"id": "clip-1", "kind": "text", "createdAt": 1, "pinned": false}])")
            << -1;
        // The raw string also supplies the closing bracket. The first element is valid, yet
        // nothing of it is returned: a history is decoded whole or not at all.
        QTest::newRow("one bad element refuses all")
            << "[" + element() + R"(, {"id": 1, "kind": "text", "createdAt": 1, "pinned": false}])"
            << -1;
        QTest::newRow("element not an object") << "[" + element() + ", 3]" << -1;
        // The object would be a valid entry inside an array; without the array it is refused.
        QTest::newRow("top level an object") << element() << -1;
        QTest::newRow("not JSON") << QByteArray("[{") << -1;
    }
    void decode() {
        QFETCH(QByteArray, file);
        QFETCH(int, entries);
        const std::optional<ClipboardHistoryCodec::History> history = decodeBytes(file);
        // The return matters: a refused file has no history, and the size check below would read
        // through an empty optional.
        if (entries < 0) {
            QVERIFY(!history);
            return;
        }
        QVERIFY(history);
        QCOMPARE(history->size(), entries);
    }

    // The two entries complement each other. The first has a lower-case id, escaped slashes and no
    // image key; the second has a null text, an image name and a time before the reference date.
    void decode_readsEveryField() {
        const auto history = decodeBytes(R"([{"id": "0a7f3c2e-5b1d-4e8f-9a6b-3c2d1e0f9a8b",
            "kind": "fileURL", "text": "\/home\/a\/report.pdf", "createdAt": 789012345.125,
            "pinned": true}, {"id": "1A7F3C2E-5B1D-4E8F-9A6B-3C2D1E0F9A8B", "kind": "image",
            "text": null, "imageRelativePath": "0B7F3C2E-5B1D-4E8F-9A6B-3C2D1E0F9A8B.png",
            "createdAt": -1.5, "pinned": false}])");
        QVERIFY(history);
        QCOMPARE(history->size(), 2);
        const ClipboardEntry& file = history->at(0);
        QCOMPARE(file.id, QUuid::fromString(u"0A7F3C2E-5B1D-4E8F-9A6B-3C2D1E0F9A8B"));
        QCOMPARE(file.kind, ClipboardEntry::Kind::FileURL);
        QCOMPARE(file.text, std::optional(QStringLiteral("/home/a/report.pdf")));
        QCOMPARE(file.imageRelativePath, std::nullopt);
        QCOMPARE(file.createdAt, Json::fromReferenceSeconds(789012345.125));
        // The fraction .125 of the seconds has to arrive as 125 ms, so the time may not be rounded
        // to whole seconds.
        QCOMPARE(file.createdAt.time().msec(), 125);
        QVERIFY(file.pinned);
        const ClipboardEntry& image = history->at(1);
        QCOMPARE(image.kind, ClipboardEntry::Kind::Image);
        QCOMPARE(image.text, std::nullopt);
        QCOMPARE(image.imageRelativePath,
                 std::optional(QStringLiteral("0B7F3C2E-5B1D-4E8F-9A6B-3C2D1E0F9A8B.png")));
        // Seconds count from 2001-01-01 00:00:00 UTC, so -1.5 lands one and a half seconds before
        // that midnight, at 23:59:58.500 on the last day of 2000.
        QCOMPARE(image.createdAt, QDateTime(QDate(2000, 12, 31), QTime(23, 59, 58, 500), Qt::UTC));
        QVERIFY(!image.pinned);
    }

    void write_pretty_upperCaseIds_absentKeysLeftOut() {
        const auto history = decodeBytes(R"([{"id": "0a7f3c2e-5b1d-4e8f-9a6b-3c2d1e0f9a8b",
            "kind": "fileURL", "text": "\/home\/a b", "createdAt": 1.25, "pinned": true}])");
        QVERIFY(history);
        const std::optional<QByteArray> written =
            ClipboardHistoryCodec::write(*history, Json::Format::Pretty);
        QVERIFY(written);
        // Compared byte for byte: keys in alphabetical order, a space on both sides of the colon,
        // two-space indents, plain slashes and no final newline. The entry has no image name, and
        // that key is missing rather than null.
        QCOMPARE(*written, QByteArray(R"([
  {
    "createdAt" : 1.25,
    "id" : "0A7F3C2E-5B1D-4E8F-9A6B-3C2D1E0F9A8B",
    "kind" : "fileURL",
    "pinned" : true,
    "text" : "/home/a b"
  }
])"));
        QCOMPARE(decodeBytes(*written), history);
        // An empty history is still a valid file of two bytes; an empty optional here would mean
        // that the write failed.
        QCOMPARE(ClipboardHistoryCodec::write({}, Json::Format::Pretty), QByteArray("[]"));
    }

    // The text is 2,097,152 letters, five characters that include ones JSON has to escape, and one
    // unpaired surrogate: 2,097,158 units. Plain UTF-8 cannot carry the last one, so a conversion
    // that replaces it would break the equality at the end.
    void write_keepsHugeAndOddTextsWhole() {
        const QString huge = QString(2 * 1024 * 1024, u'x') + QStringLiteral("\u00E9\n\"\\/");
        const ClipboardEntry entry{QUuid::createUuid(),
                                   ClipboardEntry::Kind::Text,
                                   huge + QChar(0xD800), // a lone surrogate survives too
                                   std::nullopt,
                                   QDateTime(QDate(2026, 3, 1), QTime(8, 0, 0, 1), Qt::UTC),
                                   false};
        const std::optional<QByteArray> written =
            ClipboardHistoryCodec::write({entry}, Json::Format::Pretty);
        QVERIFY(written);
        const auto reread = decodeBytes(*written);
        QVERIFY(reread);
        QCOMPARE(reread->size(), 1);
        // Sizes come first, and the full comparison uses QVERIFY, so a failure prints two numbers
        // instead of two texts of millions of characters.
        QCOMPARE(reread->constFirst().text->size(), entry.text->size());
        QVERIFY(reread->constFirst() == entry);
    }

    // A text kept in a file of its own: the object holds its beginning and
    // the file's name; the reader without text files takes the beginning.
    void write_namesTheTextFileAndKeepsTheBeginning() {
        using Orv::ClipboardTextFiles;
        const QString longText = QString(ClipboardTextFiles::inlineTextLimit * 2, u'a');
        const QString name = ClipboardTextFiles::newTextName();
        const QDateTime at(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC);
        const ClipboardHistoryCodec::History history = {
            {QUuid::createUuid(), ClipboardEntry::Kind::Text, longText, std::nullopt, at, false},
            {QUuid::createUuid(), ClipboardEntry::Kind::Text, u"short"_qs, std::nullopt, at, true}};
        // The names run parallel to the history by index: the long entry gets `name`, the short
        // one an empty slot.
        const std::optional<QByteArray> written =
            ClipboardHistoryCodec::write(history, {name, std::nullopt}, Json::Format::Pretty);
        QVERIFY(written);
        const QJsonArray array = Json::parse(*written)->toArray();
        QCOMPARE(array[0].toObject().value(u"textFile"_qs).toString(), name);
        QCOMPARE(array[0].toObject().value(u"text"_qs).toString(),
                 longText.first(ClipboardTextFiles::previewLength));
        QVERIFY(!array[1].toObject().contains(u"textFile"_qs));

        // decode() does not follow the file name, so the shortened text is what it reports as the
        // entry's text.
        const auto earlier = decodeBytes(*written);
        QVERIFY(earlier);
        QCOMPARE(earlier->at(0).text,
                 std::optional(longText.first(ClipboardTextFiles::previewLength)));
        const auto stored = ClipboardHistoryCodec::decodeStored(*Json::parse(*written));
        QVERIFY(stored);
        // The result keeps one slot per entry, in the same order. The extra parentheses stop the
        // macro from splitting its argument at the comma inside the braces.
        QCOMPARE(stored->textFiles, (ClipboardHistoryCodec::TextFiles{name, std::nullopt}));
        // A name that is not a string names nothing, and refuses nothing.
        const auto odd = ClipboardHistoryCodec::decodeStored(
            *Json::parse("[" + element(R"(, "text": "a", "textFile": 7)") + "]"));
        QVERIFY(odd);
        QCOMPARE(odd->textFiles, (ClipboardHistoryCodec::TextFiles{std::nullopt}));
    }
};

ORV_TEST_MAIN(ClipboardHistoryCodecTest)
#include "tst_ClipboardHistoryCodec.moc"
