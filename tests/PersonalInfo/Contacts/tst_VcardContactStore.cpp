// SPDX-License-Identifier: GPL-3.0-or-later
// The vCard reader over a table of small cards (folding, escapes, structured
// N and ORG, groups, 2.1 quoted-printable with CHARSET, several cards, broken
// cards, FN only, binary values, bad UTF-8), then the vdir contact store: the
// store's order, identifiers for cards without UID, bad files with one line,
// and the cache of parsed files.

#include "LogCapture.h"
#include "OrvTest.h"
#include "Platform/ContactNameMatcher.h"
#include "Platform/linux/VcardContactStore.h"
#include "Platform/linux/VcardReader.h"
#include "Platform/linux/VdirCollections.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <cstdio>

using namespace Qt::StringLiterals;
using namespace Orv;
using namespace Orv::Testing;

namespace {

// given|middle|family|nickname|organisation|email|phone, "-" for none.
QString describe(const VcardReader::Card& card) {
    // Empty text fields leave nothing between the bars, while an absent email or number shows as a
    // dash. An email that is present but empty therefore reads differently from a missing one. The
    // UID is not part of the text.
    const ContactRecord& c = card.contact;
    return QStringList{c.givenName,
                       c.middleName,
                       c.familyName,
                       c.nickname,
                       c.organizationName,
                       c.email.value_or(u"-"_s),
                       c.phoneNumber.value_or(u"-"_s)}
        .join(u'|');
}

// Missing parent folders are created first, so tests can name nested paths directly. A short write
// counts as failure, and the file is closed on return, before a store reads it.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// Writes `path` as vdir tools do: a new file renamed into place.
bool replaceFile(const QString& path, const QByteArray& bytes) {
    // The temporary file sits in the target's own folder, so the rename stays within one file
    // system and swaps the content in one step. The plain C call is used because QFile::rename
    // does not overwrite an existing file.
    const QString written = QFileInfo(path).path() + u"/.new"_s;
    return writeFile(written, bytes) && ::rename(QFile::encodeName(written).constData(),
                                                 QFile::encodeName(path).constData()) == 0;
}

// No limit to the contacts a search answers.
constexpr qsizetype all = 1'000'000;

// `name` is the raw start of N, family first: "Zed;Anna" is family Zed, given Anna. An empty `uid`
// leaves the UID line out altogether. The result is a complete card, so several can be joined into
// one file.
QByteArray card(const QByteArray& uid, const QByteArray& name) {
    return "BEGIN:VCARD\r\nVERSION:3.0\r\n" +
           (uid.isEmpty() ? QByteArray() : "UID:" + uid + "\r\n") + "N:" + name +
           ";;;;\r\nEND:VCARD\r\n";
}

} // namespace

// Tests that touch the disk make their own temporary folder, removed when the test ends, so no
// files or cached cards pass from one test to another.
class VcardContactStoreTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A row pairs raw card bytes with one `describe` line per card the reader should return, in
    // file order.
    void reader_data() {
        QTest::addColumn<QByteArray>("vcard");
        QTest::addColumn<QStringList>("expected");

        // Unfolding removes the line break and the one blank after it: "exam" and " ple.org" join
        // to "example.org".
        QTest::newRow("folded line, LF")
            << QByteArray("BEGIN:VCARD\nVERSION:3.0\nN:Lovelace;Ada;;;\nEMAIL:ada.lovelace@exam\n"
                          " ple.org\nEND:VCARD\n")
            << QStringList{u"Ada||Lovelace|||ada.lovelace@example.org|-"_s};
        QTest::newRow("folded with a tab, CR LF")
            << QByteArray("BEGIN:VCARD\r\nVERSION:4.0\r\nN:Hop\r\n\tper;Grace;;;\r\nEND:VCARD\r\n")
            << QStringList{u"Grace||Hopper|||-|-"_s};
        // The card itself holds `\,`, `\;` and `\\`, doubled here for C++. Fields must be split
        // before escapes are resolved, otherwise the organisation would end at "Smith".
        QTest::newRow("escaped commas and semicolons")
            << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Doe\\, Jr.;John;;;\r\nORG:Smith\\; "
                          "Sons\\\\Co\r\nEND:VCARD\r\n")
            << QStringList{u"John||Doe, Jr.||Smith; Sons\\Co|-|-"_s};
        // Empty parts keep their position, so the third part is still the middle name.
        QTest::newRow("N with empty parts")
            << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nN:;;Maria;;\r\nEND:VCARD\r\n")
            << QStringList{u"|Maria||||-|-"_s};
        // Only the first part of ORG becomes the organisation name; the units after it are
        // dropped.
        QTest::newRow("ORG with a unit")
            << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Roe;Jane;;;\r\nORG:Acme Corp;Research;"
                          "Lab 3\r\nEND:VCARD\r\n")
            << QStringList{u"Jane||Roe||Acme Corp|-|-"_s};
        // The group before the dot is ignored when a property is recognised, so "item1.EMAIL" is
        // an email and "item2.tel" a number.
        QTest::newRow("group prefix and parameters in any case")
            << QByteArray(
                   "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Roe;Jane;;;\r\nitem1.EMAIL;type=INTERNET;"
                   "TYPE=work:jane@example.org\r\nitem1.X-ABLabel:Work\r\nitem2.tel;type=cell:"
                   "+1 (555) 010-0101\r\nEND:VCARD\r\n")
            << QStringList{u"Jane||Roe|||jane@example.org|+1 (555) 010-0101"_s};
        // The charset belongs to the single property: =FC is ü in ISO-8859-1, while =C3=B6 is ö in
        // UTF-8. An equals sign at the end of a line continues the value on the next one without a
        // leading blank. The encoding may also stand as a bare parameter.
        QTest::newRow("2.1 quoted-printable with CHARSET")
            << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=ISO-8859-1;ENCODING=QUOTED-"
                          "PRINTABLE:M=FCller;J=F6rg;;;\r\nNICKNAME;QUOTED-PRINTABLE;CHARSET=UTF-8:"
                          "J=C3=B6=\r\nrgi\r\nEND:VCARD\r\n")
            << QStringList{u"Jörg||Müller|Jörgi||-|-"_s};
        // "=ZZ" is not hexadecimal and "=4" has only one digit, so both stay in the text instead
        // of being dropped.
        QTest::newRow("broken quoted-printable stays literal")
            << QByteArray(
                   "BEGIN:VCARD\r\nVERSION:2.1\r\nN;ENCODING=QUOTED-PRINTABLE:A=ZZb;B=4;;;\r\n"
                   "END:VCARD\r\n")
            << QStringList{u"B=4||A=ZZb|||-|-"_s};
        QTest::newRow("two cards in one file")
            << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nN:One;A;;;\r\nEND:VCARD\r\nBEGIN:VCARD\r\n"
                          "VERSION:3.0\r\nN:Two;B;;;\r\nEND:VCARD\r\n")
            << QStringList{u"A||One|||-|-"_s, u"B||Two|||-|-"_s};
        // The first card is still open when the next BEGIN arrives and the last one never reaches
        // an END, so both are dropped. Only the complete card in the middle survives.
        QTest::newRow("a broken card next to a good one")
            << QByteArray(
                   "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Broken;A;;;\r\nBEGIN:VCARD\r\n"
                   "VERSION:3.0\r\nN:Good;B;;;\r\nEND:VCARD\r\nBEGIN:VCARD\r\nN:Cut;C;;;\r\n")
            << QStringList{u"B||Good|||-|-"_s};
        // Without N, the formatted name goes undivided into the given name; no attempt is made to
        // find a family name in it.
        QTest::newRow("4.0 card with FN only")
            << QByteArray("BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Dr. Alex Kim\r\nEND:VCARD\r\n")
            << QStringList{u"Dr. Alex Kim|||||-|-"_s};
        QTest::newRow("first of two addresses and three numbers")
            << QByteArray(
                   "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Roe;Jane;;;\r\nEMAIL:first@example.org\r\n"
                   "EMAIL:second@example.org\r\nTEL:111\r\nTEL:222\r\nTEL:333\r\nEND:VCARD\r\n")
            << QStringList{u"Jane||Roe|||first@example.org|111"_s};
        // The base64 lines carry no leading blank, so they are not ordinary folds; the empty line
        // ends them. TEL follows to show that reading resumes at the right place.
        QTest::newRow("photo skipped, 2.1 base64 lines included")
            << QByteArray("BEGIN:VCARD\r\nVERSION:2.1\r\nN:Roe;Jane;;;\r\nPHOTO;ENCODING=BASE64;"
                          "TYPE=JPEG:/9j/4AAQSkZJRgABAQ\r\nAAAQABAAD/2wBDAAgGBgcGBQgHBwcJCQ\r\n\r\n"
                          "TEL:5\r\nEND:VCARD\r\n")
            << QStringList{u"Jane||Roe|||-|5"_s};
        // 4.0 numbers as tel: URIs read as numbers, an extension in its
        // printed form; any other value stays as written.
        const auto numberCard = [](const QByteArray& tel) -> QByteArray {
            // The stated return type makes the lambda hand back a finished QByteArray, whatever
            // type the concatenation has. The fixed FN means the expected lines differ only in the
            // number.
            return "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ana\r\n" + tel + "\r\nEND:VCARD\r\n";
        };
        QTest::newRow("tel URI") << numberCard("TEL;VALUE=uri;TYPE=\"voice,cell\":tel:+1-555-0100")
                                 << QStringList{u"Ana|||||-|+1-555-0100"_s};
        QTest::newRow("tel URI with an extension")
            << numberCard("TEL;VALUE=uri:tel:+1-555-0100;ext=12")
            << QStringList{u"Ana|||||-|+1-555-0100 ext. 12"_s};
        // Scheme and parameter names match in any case. The context is dropped and EXT=7 is kept,
        // giving "863-1234 ext. 7".
        QTest::newRow("tel URI, scheme in capitals, other parameters dropped")
            << numberCard("TEL;VALUE=uri:TEL:863-1234;phone-context=+1-914-555;EXT=7")
            << QStringList{u"Ana|||||-|863-1234 ext. 7"_s};
        QTest::newRow("tel URI, percent-encoded")
            << numberCard("TEL;VALUE=uri:tel:+34%20600%20000%20000")
            << QStringList{u"Ana|||||-|+34 600 000 000"_s};
        // An extension without digits adds nothing, not even the "ext." label.
        QTest::newRow("tel URI with an empty extension")
            << numberCard("TEL;VALUE=uri:tel:555-0100;ext=")
            << QStringList{u"Ana|||||-|555-0100"_s};
        QTest::newRow("another scheme stays as written")
            << numberCard("TEL;VALUE=uri:sip:ana@example.org")
            << QStringList{u"Ana|||||-|sip:ana@example.org"_s};
        // The byte FF cannot occur in UTF-8. It becomes one replacement character and the rest of
        // the card is still read.
        QTest::newRow("invalid UTF-8 reads with replacement")
            << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nN:Ro\xff;Jane;;;\r\nEND:VCARD\r\n")
            << QStringList{u"Jane||Ro\uFFFD|||-|-"_s};
        // The backslash and n in the card become a real line break. The bare comma separates
        // nicknames, and only the first is kept.
        QTest::newRow("escaped newline in a nickname, first of several")
            << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:X\r\nNICKNAME:Jay\\nBird,JB\r\n"
                          "END:VCARD\r\n")
            << QStringList{u"X|||Jay\nBird||-|-"_s};
        QTest::newRow("not a vCard")
            << QByteArray("BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n") << QStringList();
    }

    void reader() {
        QFETCH(QByteArray, vcard);
        QFETCH(QStringList, expected);
        QStringList found;
        // `cards` is a data member of the returned temporary, so binding it in the loop keeps the
        // whole result alive until the loop ends.
        for (const VcardReader::Card& read : VcardReader::read(vcard).cards)
            found << describe(read);
        QCOMPARE(found, expected);
    }

    void readerKnowsAVcard() {
        QVERIFY(!VcardReader::read("hello\nworld\n").isVcard);
        // Recognition needs only the opening line, in any case, and does not wait for a complete
        // card. It is a separate answer from whether any cards were read.
        QVERIFY(VcardReader::read("begin:vcard\r\n").isVcard);
    }

    void storeOrderAndIdentifiers() {
        const QTemporaryDir root;
        // The files are written in reverse order, so passing depends on the store's own sorting:
        // folder a before b, 1.vcf before 2.vcf, then the order of cards within a file. Bo does
        // not match the query, and notes.txt holds a matching card but lacks the vcf ending.
        QVERIFY(writeFile(root.path() + u"/b/a.vcf"_s, card("uid-b", "Zed;Anna")));
        QVERIFY(writeFile(root.path() + u"/a/2.vcf"_s, card("uid-2", "Young;Anna")));
        QVERIFY(writeFile(root.path() + u"/a/1.vcf"_s,
                          card("", "Xu;Anna") + card("", "Wu;Anna") + card("uid-1", "Vu;Bo")));
        QVERIFY(writeFile(root.path() + u"/a/notes.txt"_s, card("uid-t", "Text;Anna")));
        VcardContactStore store(root.path());
        const QList<ContactRecord> found = store.contactsMatchingName(u"anna"_s, all);
        QStringList families;
        for (const ContactRecord& contact : found)
            families << contact.familyName;
        QCOMPARE(families, (QStringList{u"Xu"_s, u"Wu"_s, u"Young"_s, u"Zed"_s}));
        QCOMPARE(found[2].identifier, u"uid-2"_s);
        // Cards without UID get identifiers of their own that stay put.
        QVERIFY(!QUuid::fromString(found[0].identifier).isNull());
        // The two cards without UID share a file and a given name, yet must not share an
        // identifier.
        QVERIFY(found[0].identifier != found[1].identifier);
        QCOMPARE(store.contactsMatchingName(u"anna"_s, all), found);
        // A second store over the same folder must arrive at the same identifiers, so they cannot
        // be drawn at random for each store object.
        QCOMPARE(VcardContactStore(root.path()).contactsMatchingName(u"anna"_s, all), found);
    }

    // The store answers every matching card with the fields the reader
    // gave it, whatever the card shares with others: a name many cards
    // have, a field present but empty beside one absent, text beyond ASCII,
    // several cards in one file. With a limit, the first so many of them.
    void storeAnswersTheCardsAsRead_data() {
        QTest::addColumn<QByteArray>("cards");
        QTest::addColumn<QString>("query");
        // Both cards are Anna Berg at Acme, but only the first has an email and a number and only
        // the second has a middle name. Fields taken from the wrong card would therefore show.
        const QByteArray anna = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:a1\r\nN:Berg;Anna;;;\r\n"
                                "EMAIL:anna@example.org\r\nTEL:+1 555 0100\r\n"
                                "ORG:Acme;Sales\r\nEND:VCARD\r\n"
                                "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:a2\r\nN:Berg;Anna;Maria;;\r\n"
                                "ORG:Acme\r\nEND:VCARD\r\n";
        QTest::newRow("shared names") << anna << u"anna berg"_s;
        QTest::newRow("one of them") << anna << u"maria"_s;
        QTest::newRow("by organisation") << anna << u"acme"_s;
        // EMAIL is present with no value and TEL is missing. The store has to keep an empty value
        // and no value apart.
        QTest::newRow("empty and absent fields")
            << QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:e\r\nFN:Solo\r\nEMAIL:\r\n"
                          "NICKNAME:\r\nEND:VCARD\r\n")
            << u"solo"_s;
        // The query is written without the accent of the given name. The card has no UID, so this
        // row also covers an identifier made by the store.
        QTest::newRow("beyond ascii")
            << QByteArray("BEGIN:VCARD\r\nVERSION:4.0\r\nN:M\xC3\xBCller;J\xC3\xBCrgen;;;\r\n"
                          "NICKNAME:\xE5\xA4\xAA\xE9\x83\x8E\r\n"
                          "ORG:Caf\xC3\xA9 \xF0\x9F\x8E\x89\r\n"
                          "TEL;VALUE=uri:tel:+49-30-1234;ext=7\r\nEND:VCARD\r\n")
            << u"jurgen"_s;
    }

    void storeAnswersTheCardsAsRead() {
        QFETCH(QByteArray, cards);
        QFETCH(QString, query);
        const QTemporaryDir root;
        QVERIFY(writeFile(root.path() + u"/c/cards.vcf"_s, cards));
        const ContactNameMatcher matcher(query);
        // The expected records come from the reader and the matcher alone, so the store is checked
        // against its two building blocks. An empty identifier marks a card that had no UID.
        QList<ContactRecord> expected;
        for (const VcardReader::Card& read : VcardReader::read(cards).cards) {
            if (!matcher.matches(read.contact))
                continue;
            expected << read.contact;
            expected.last().identifier = read.uid.value_or(QString());
        }
        // Without this check, a row whose query matched nothing would pass by comparing two empty
        // lists.
        QVERIFY(!expected.isEmpty());
        VcardContactStore store(root.path());
        QList<ContactRecord> found = store.contactsMatchingName(query, all);
        QCOMPARE(found.size(), expected.size());
        for (qsizetype at = 0; at < found.size(); ++at) {
            // Identifiers are the store's: the UID, else one of its making.
            QVERIFY(!found[at].identifier.isEmpty());
            if (!expected[at].identifier.isEmpty())
                QCOMPARE(found[at].identifier, expected[at].identifier);
            // The identifier has been checked by now. Copying the expected one over lets the whole
            // records be compared, even where the store made its own.
            found[at].identifier = expected[at].identifier;
            QCOMPARE(found[at], expected[at]);
        }
        // The limits run from none to all matches: with two matches, limits 0, 1 and 2 must give
        // exactly that many. A limit of zero means no contacts, not no limit.
        for (qsizetype limit = 0; limit <= found.size(); ++limit)
            QCOMPARE(store.contactsMatchingName(query, limit).size(), limit);
        QCOMPARE(store.contactsMatchingName(query, 1).value(0).familyName,
                 found.first().familyName);
    }

    void badFilesAreSkippedWithOneLine() {
        const QTemporaryDir root;
        QVERIFY(writeFile(root.path() + u"/c/good.vcf"_s, card("g", "Good;Anna")));
        QVERIFY(writeFile(root.path() + u"/c/notes.vcf"_s, "Shopping list\n- milk\n"));
        QFile big(root.path() + u"/c/big.vcf"_s);
        QVERIFY(big.open(QIODevice::WriteOnly));
        // Resizing gives the file its length without writing content. One byte over the limit is
        // the smallest size that must be refused.
        QVERIFY(big.resize(vdirItemSizeLimit + 1));
        big.close();
        // The capture starts before the store exists, so nothing the store logs is missed.
        LogCapture log;
        VcardContactStore store(root.path());
        QCOMPARE(store.contactsMatchingName(u"anna"_s, all).size(), 1);
        // The second search must find the same contact without logging the bad files again; the
        // comparison below allows one line for each.
        QCOMPARE(store.contactsMatchingName(u"anna"_s, all).size(), 1);
        // The temporary path differs on each run, so it is replaced by a fixed word before
        // comparing. The lines are expected in file name order, big before notes.
        QCOMPARE(log.lines().replaceInStrings(root.path(), u"ROOT"_s),
                 (QStringList{u"orv: skipped contacts file ROOT/c/big.vcf: larger than 16 MiB"_s,
                              u"orv: skipped contacts file ROOT/c/notes.vcf: it is not vCard"_s}));
    }

    void changedFilesAreReadAgain() {
        const QTemporaryDir root;
        const QString path = root.path() + u"/c/a.vcf"_s;
        QVERIFY(writeFile(path, card("a", "Alpha;Anna")));
        VcardContactStore store(root.path());
        // value(0) gives an empty record when nothing is found, so a miss fails the comparison
        // instead of reading past the end of the list.
        QCOMPARE(store.contactsMatchingName(u"anna"_s, all).value(0).familyName, u"Alpha"_s);
        // The UID and path stay the same, but the new name is longer. The file size therefore
        // changes too, even if both writes fall on the same timestamp.
        QVERIFY(replaceFile(path, card("a", "Omega Longer;Anna")));
        QCOMPARE(store.contactsMatchingName(u"anna"_s, all).value(0).familyName, u"Omega Longer"_s);
        QVERIFY(QFile::remove(path));
        // Cards that were already parsed must go when their file does, even though the same store
        // object answered with them before.
        QVERIFY(store.contactsMatchingName(u"anna"_s, all).isEmpty());
    }

    void accessFollowsTheFolder() {
        const QTemporaryDir root;
        QCOMPARE(VcardContactStore(root.path()).accessStatus(), PermissionStatus::Granted);
        // A missing folder counts as not determined, not as denied. An existing folder is enough
        // for access, even with no cards in it.
        QCOMPARE(VcardContactStore(root.path() + u"/none"_s).accessStatus(),
                 PermissionStatus::NotDetermined);
    }
};

ORV_TEST_MAIN(VcardContactStoreTest)
#include "tst_VcardContactStore.moc"
