// SPDX-License-Identifier: GPL-3.0-or-later
// A clipboard entry's title, its kind names and its equality.

#include "Clipboard/History/ClipboardEntry.h"
#include "OrvTest.h"

#include <QSet>

using Orv::ClipboardEntry;
using Kind = ClipboardEntry::Kind;

namespace {

// An unpinned entry with a fixed time and no image name. The id is new on every call, so two calls
// never give equal entries; a test that needs equal ones has to copy.
ClipboardEntry entryOf(Kind kind, std::optional<QString> text) {
    return ClipboardEntry{QUuid::createUuid(),
                          kind,
                          std::move(text),
                          std::nullopt,
                          QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC),
                          false};
}

// Joins `times` copies of `piece` with nothing between them; zero gives an empty string.
QString repeated(const QString& piece, int times) {
    QString text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

} // namespace

// QTest passes data columns through the meta-type system, which has to know the optional and
// function types used as columns below.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::function<void(ClipboardEntry&)>)

class ClipboardEntryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void displayTitle_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<QString>("title");
        // A family emoji: seven scalars, eleven UTF-16 units, one character.
        const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D"
                                              "\U0001F466");
        const QString image = QStringLiteral("Image");

        // Blank lines are skipped, and the indentation of the first line with content is dropped.
        QTest::newRow("leading blank lines")
            << Kind::Text << std::optional(QStringLiteral("\n\n  hello\nworld"))
            << QStringLiteral("hello");
        // Only leading blanks are trimmed, so the two spaces before the line break stay.
        QTest::newRow("line one keeps its trailing spaces")
            << Kind::Text << std::optional(QStringLiteral("hello  \nworld"))
            << QStringLiteral("hello  ");
        // The pair counts as one line end; no carriage return may be left on the title.
        QTest::newRow("CR LF ends the line")
            << Kind::Text << std::optional(QStringLiteral("first\r\nsecond"))
            << QStringLiteral("first");
        // U+2028 and U+0085 end a line just as a newline does.
        QTest::newRow("other line breaks")
            << Kind::Text << std::optional(QStringLiteral("a\u2028b\u0085c"))
            << QStringLiteral("a");
        QTest::newRow("vertical tab and form feed")
            << Kind::Text << std::optional(QStringLiteral("a\u000Bb\u000Cc"))
            << QStringLiteral("a");
        // Titles stop at 120 characters; the next row sits exactly on that limit.
        QTest::newRow("200 a") << Kind::Text << std::optional(QString(200, u'a'))
                               << QString(120, u'a');
        QTest::newRow("120 a stay whole")
            << Kind::Text << std::optional(QString(120, u'a')) << QString(120, u'a');
        // The limit counts characters as a reader sees them. The title is 120 × 11 = 1320 UTF-16
        // units long, whereas a cut at 120 units would fall inside the eleventh family.
        QTest::newRow("130 multi-scalar emoji")
            << Kind::Text << std::optional(repeated(family, 130)) << repeated(family, 120);
        // The same title from 5500 units of text, so the length of what follows must not affect
        // the cut.
        QTest::newRow("emoji past the first look")
            << Kind::Text << std::optional(repeated(family, 500)) << repeated(family, 120);
        // Each letter is two units, so the title is 240 units long and ends after an accent, not
        // before it.
        QTest::newRow("combining marks stay with their letter")
            << Kind::Text << std::optional(repeated(QStringLiteral("e\u0301"), 121))
            << repeated(QStringLiteral("e\u0301"), 120);
        // One letter with 40 accents: 41 units but a single character. The title then takes 120 ×
        // 41 = 4920 of the text's 4961 units, so no small fixed number of units per character is
        // enough to find the cut.
        const QString heavy = u'a' + QString(40, QChar(0x0301));
        QTest::newRow("characters longer than the first look")
            << Kind::Text << std::optional(repeated(heavy, 121)) << repeated(heavy, 120);
        // With no line that has content, the title is empty and not a run of blanks.
        QTest::newRow("blank text")
            << Kind::Text << std::optional(QStringLiteral(" \n\t\u2029 ")) << QString();
        QTest::newRow("no text") << Kind::Text << std::optional<QString>() << QString();
        QTest::newRow("file") << Kind::FileURL
                              << std::optional(QStringLiteral("/home/a/report.pdf"))
                              << QStringLiteral("report.pdf");
        // The part after the last slash is empty here, so trailing slashes have to be passed over
        // before the name is taken.
        QTest::newRow("folder with a trailing slash")
            << Kind::FileURL << std::optional(QStringLiteral("/home/a/Folder/"))
            << QStringLiteral("Folder");
        QTest::newRow("folder with trailing slashes")
            << Kind::FileURL << std::optional(QStringLiteral("/home/a/Folder//"))
            << QStringLiteral("Folder");
        // Dropping trailing slashes must stop short of removing the whole path.
        QTest::newRow("the lone slash")
            << Kind::FileURL << std::optional(QStringLiteral("/")) << QStringLiteral("/");
        QTest::newRow("a relative name")
            << Kind::FileURL << std::optional(QStringLiteral("notes.txt"))
            << QStringLiteral("notes.txt");
        QTest::newRow("an empty path") << Kind::FileURL << std::optional(QString()) << QString();
        // A missing path falls back to a word, unlike a missing text, whose title is empty.
        QTest::newRow("text-less file")
            << Kind::FileURL << std::optional<QString>() << QStringLiteral("File");
        QTest::newRow("image") << Kind::Image << std::optional<QString>() << image;
        // An image's title ignores any text the entry carries.
        QTest::newRow("image holding a text")
            << Kind::Image << std::optional(QStringLiteral("words")) << image;
    }
    void displayTitle() {
        QFETCH(Kind, kind);
        QFETCH(std::optional<QString>, text);
        QFETCH(QString, title);
        QCOMPARE(entryOf(kind, text).displayTitle(), title);
    }

    void kindNames() {
        const struct {
            Kind kind;
            QLatin1String name;
        } kinds[] = {{Kind::Text, QLatin1String("text")},
                     {Kind::FileURL, QLatin1String("fileURL")},
                     {Kind::Image, QLatin1String("image")}};
        // Checks both directions, so a kind turned into its name and back is the same kind.
        for (const auto& [kind, name] : kinds) {
            QCOMPARE(ClipboardEntry::kindName(kind), name);
            QCOMPARE(ClipboardEntry::kindFromName(QString(name)), std::optional(kind));
        }
        // Names match by exact case, and an unknown name gives no kind instead of a default one.
        for (const QString& other :
             {QStringLiteral("Text"), QStringLiteral("fileurl"), QStringLiteral("url"), QString()})
            QCOMPARE(ClipboardEntry::kindFromName(other), std::nullopt);
    }

    // A row holds a change to make to a copy of an entry and whether the copy should still equal
    // the original.
    void equality_data() {
        QTest::addColumn<std::function<void(ClipboardEntry&)>>("change");
        QTest::addColumn<bool>("equal");
        QTest::newRow("unchanged")
            << std::function<void(ClipboardEntry&)>([](ClipboardEntry&) {}) << true;
        // "e" followed by U+0301 is canonically equivalent to the single U+00E9 in the original,
        // so the two spellings count as the same text.
        QTest::newRow("decomposed accent")
            << std::function<void(ClipboardEntry&)>(
                   [](ClipboardEntry& e) { e.text = QStringLiteral("caf\u0065\u0301"); })
            << true;
        QTest::newRow("decomposed image name")
            << std::function<void(ClipboardEntry&)>(
                   [](ClipboardEntry& e) { e.imageRelativePath = QStringLiteral("e\u0301.png"); })
            << true;
        // A single millisecond is enough to make two entries differ.
        QTest::newRow("createdAt") << std::function<void(ClipboardEntry&)>([](ClipboardEntry& e) {
            e.createdAt = e.createdAt.addMSecs(1);
        }) << false;
        QTest::newRow("id") << std::function<void(ClipboardEntry&)>([](ClipboardEntry& e) {
            e.id = QUuid::createUuid();
        }) << false;
        QTest::newRow("kind") << std::function<void(ClipboardEntry&)>([](ClipboardEntry& e) {
            e.kind = Kind::FileURL;
        }) << false;
        QTest::newRow("pinned") << std::function<void(ClipboardEntry&)>([](ClipboardEntry& e) {
            e.pinned = true;
        }) << false;
        QTest::newRow("text absent")
            << std::function<void(ClipboardEntry&)>([](ClipboardEntry& e) { e.text.reset(); })
            << false;
        // The name is removed altogether, so this compares an absent name with a present one.
        QTest::newRow("empty image name")
            << std::function<void(ClipboardEntry&)>(
                   [](ClipboardEntry& e) { e.imageRelativePath.reset(); })
            << false;
        // Treating accent spellings alike must not go as far as ignoring the accent.
        QTest::newRow("another text")
            << std::function<void(ClipboardEntry&)>(
                   [](ClipboardEntry& e) { e.text = QStringLiteral("cafe"); })
            << false;
    }
    void equality() {
        QFETCH(std::function<void(ClipboardEntry&)>, change);
        QFETCH(bool, equal);
        ClipboardEntry original = entryOf(Kind::Text, QStringLiteral("caf\u00E9"));
        original.imageRelativePath = QStringLiteral("\u00E9.png");
        // A copy keeps the id and the time, so only `change` can make the two differ.
        ClipboardEntry other = original;
        change(other);
        QCOMPARE(original == other, equal);
        // Equal entries must hash alike, or hashed containers would miss them. Unequal entries may
        // share a hash, so nothing is asked of them.
        if (equal)
            QCOMPARE(qHash(original), qHash(other));
        // A set relies on hash and equality together: an equal pair collapses to one element, and
        // an unequal pair stays two.
        QCOMPARE(QSet<ClipboardEntry>({original, other}).size(), equal ? 1 : 2);
    }
};

ORV_TEST_MAIN(ClipboardEntryTest)
#include "tst_ClipboardEntry.moc"
