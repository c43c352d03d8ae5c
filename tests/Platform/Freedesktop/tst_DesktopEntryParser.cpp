// SPDX-License-Identifier: GPL-3.0-or-later
#include "LogCapture.h"
#include "OrvTest.h"
#include "Platform/Freedesktop/DesktopEntryParser.h"
#include "ScopedEnvironmentVariable.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

using Orv::DesktopEntry;
using Orv::DesktopEntryParser;
using Orv::DesktopLocale;

namespace {

// Names in every form the language rules tell apart.
const QByteArray localisedEntry = "[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Name=Files\n"
                                  "Name[sr]=Датотеке\n"
                                  "Name[sr@latin]=Datoteke\n"
                                  "Name[sr_RS]=Датотеке (RS)\n"
                                  "Name[sr_RS@latin]=Datoteke (RS)\n"
                                  "Name[de]=Dateien\n"
                                  "Name[pt_BR]=Arquivos\n"
                                  "Exec=files\n";

} // namespace

// Checks how the text of a desktop entry becomes fields, how a locale picks among the Name keys,
// and how files are read from disk. Most tests pass bytes or strings straight to the parser; the
// readFile tests create real files in a temporary folder, apart from the one for a missing file.
// Refused content and unreadable files both come back as an empty optional, so the tests check for
// a value before they look at fields.
class DesktopEntryParserTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsEveryKey() {
        // Besides the keys, the text mixes forms that must all be accepted: a comment before the
        // first group, blank lines, spaces around "=", a list with and without a final semicolon,
        // and one line ending in CRLF.
        const QByteArray content = "# Written by hand\n"
                                   "\n"
                                   "[Desktop Entry]\n"
                                   "Version=1.5\n"
                                   "Type = Application\n"
                                   "Name=Text\\sEditor\n"
                                   "NoDisplay=false\n"
                                   "Hidden=false\n"
                                   "OnlyShowIn=GNOME;XFCE;\n"
                                   "NotShowIn=KDE\n"
                                   "TryExec=gedit\n"
                                   "Exec=gedit --new-window %U\n"
                                   "Path=/home/me/notes\n"
                                   "Terminal=true\n"
                                   "Icon=org.gnome.gedit\n"
                                   "StartupWMClass=Gedit\r\n"
                                   "\n"
                                   "[Desktop Action new-window]\n"
                                   "Name=New Window\n"
                                   "Exec=gedit --new-window\n";
        const std::optional<DesktopEntry> entry = DesktopEntryParser::parse(content, {});
        // QVERIFY returns from the test when it fails, so the dereferences below are never reached
        // with an empty optional.
        QVERIFY(entry);
        QCOMPARE(entry->type, QStringLiteral("Application"));
        // The file holds a backslash and an "s", which reads as a space. The action group has its
        // own Name, and this also shows that "New Window" doesn't replace the entry's name.
        QCOMPARE(entry->name, QStringLiteral("Text Editor"));
        QVERIFY(!entry->noDisplay);
        QVERIFY(!entry->hidden);
        // The extra parentheses keep the comma inside the braces from being taken as a separator
        // of macro arguments.
        QCOMPARE(entry->onlyShowIn, (QStringList{QStringLiteral("GNOME"), QStringLiteral("XFCE")}));
        QCOMPARE(entry->notShowIn, QStringList{QStringLiteral("KDE")});
        QCOMPARE(entry->tryExec, QStringLiteral("gedit"));
        // Field codes stay as written at this stage, and the Exec of the action group must not
        // replace this one.
        QCOMPARE(entry->exec, QStringLiteral("gedit --new-window %U"));
        QCOMPARE(entry->path, QStringLiteral("/home/me/notes"));
        QVERIFY(entry->terminal);
        QCOMPARE(entry->icon, QStringLiteral("org.gnome.gedit"));
        // This line ended in CRLF; a carriage return left in the value would make the comparison
        // fail.
        QCOMPARE(entry->startupWMClass, QStringLiteral("Gedit"));
    }

    void booleans_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("expected");
        QTest::newRow("true") << QByteArray("true") << true;
        QTest::newRow("1, as old files wrote") << QByteArray("1") << true;
        QTest::newRow("false") << QByteArray("false") << false;
        // A value other than "true" or "1" reads as false and doesn't make the entry malformed, as
        // the test also requires a parsed entry.
        QTest::newRow("case matters") << QByteArray("True") << false;
        QTest::newRow("anything else") << QByteArray("yes") << false;
    }

    void booleans() {
        QFETCH(QByteArray, value);
        QFETCH(bool, expected);
        // Type and Name are there because an entry without them is refused, and the booleans could
        // then not be looked at.
        const auto entry = DesktopEntryParser::parse("[Desktop Entry]\nType=Application\nName=A\n"
                                                     "NoDisplay=" +
                                                         value + "\nHidden=" + value + "\n",
                                                     {});
        QVERIFY(entry);
        QCOMPARE(entry->noDisplay, expected);
        QCOMPARE(entry->hidden, expected);
    }

    void localisedName_data() {
        QTest::addColumn<QString>("localeName");
        QTest::addColumn<QString>("expected");
        // All four "sr" keys could serve this locale, and the most specific one wins.
        QTest::newRow("lang_COUNTRY@MODIFIER") << u"sr_RS@latin"_s << u"Datoteke (RS)"_s;
        QTest::newRow("encoding is ignored") << u"sr_RS.UTF-8@latin"_s << u"Datoteke (RS)"_s;
        QTest::newRow("lang_COUNTRY") << u"sr_RS.UTF-8"_s << u"Датотеке (RS)"_s;
        // No key names the country ME, so both sr@latin and sr remain; the modifier decides
        // between them.
        QTest::newRow("lang@MODIFIER before lang") << u"sr_ME@latin"_s << u"Datoteke"_s;
        QTest::newRow("lang") << u"sr_ME"_s << u"Датотеке"_s;
        QTest::newRow("lang alone") << u"de"_s << u"Dateien"_s;
        // Only pt_BR exists and there is no plain "pt", so the name falls back to the unlocalised
        // one rather than to another country's.
        QTest::newRow("country of another language") << u"pt_PT.UTF-8"_s << u"Files"_s;
        QTest::newRow("exact country") << u"pt_BR.UTF-8"_s << u"Arquivos"_s;
        QTest::newRow("unknown language") << u"fi_FI.UTF-8"_s << u"Files"_s;
        // "C" and "POSIX" name no language, so they lead to the unlocalised Name, just as an empty
        // locale does.
        QTest::newRow("C") << u"C.UTF-8"_s << u"Files"_s;
        QTest::newRow("POSIX") << u"POSIX"_s << u"Files"_s;
        QTest::newRow("empty") << u""_s << u"Files"_s;
    }

    void localisedName() {
        QFETCH(QString, localeName);
        QFETCH(QString, expected);
        const auto entry = DesktopEntryParser::parse(localisedEntry, DesktopLocale(localeName));
        QVERIFY(entry);
        QCOMPARE(entry->name, expected);
    }

    // LC_ALL overrides LC_MESSAGES, which overrides LANG; empty ones count as unset.
    void localeFromEnvironment_data() {
        QTest::addColumn<QByteArray>("lcAll");
        QTest::addColumn<QByteArray>("lcMessages");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QString>("expected");
        QTest::newRow("LANG") << QByteArray() << QByteArray() << QByteArray("de_DE.UTF-8")
                              << u"Dateien"_s;
        QTest::newRow("LC_MESSAGES over LANG") << QByteArray() << QByteArray("sr_RS@latin")
                                               << QByteArray("de_DE.UTF-8") << u"Datoteke (RS)"_s;
        // The three variables lead to three different names here: Arquivos, Датотеке (RS) and
        // Dateien. The result therefore tells which variable was read.
        QTest::newRow("LC_ALL over both") << QByteArray("pt_BR.UTF-8") << QByteArray("sr_RS")
                                          << QByteArray("de_DE") << u"Arquivos"_s;
        QTest::newRow("none") << QByteArray() << QByteArray() << QByteArray() << u"Files"_s;
    }

    void localeFromEnvironment() {
        QFETCH(QByteArray, lcAll);
        QFETCH(QByteArray, lcMessages);
        QFETCH(QByteArray, lang);
        QFETCH(QString, expected);
        using Orv::Testing::ScopedEnvironmentVariable;
        // The three objects are named so that they live to the end of the test; a temporary would
        // be gone before the locale is read. All three variables are covered in every row, so that
        // a locale setting of the calling shell doesn't decide the result.
        const ScopedEnvironmentVariable all("LC_ALL", lcAll);
        const ScopedEnvironmentVariable messages("LC_MESSAGES", lcMessages);
        const ScopedEnvironmentVariable language("LANG", lang);
        const DesktopLocale locale = DesktopLocale::fromEnvironment();
        const auto entry = DesktopEntryParser::parse(localisedEntry, locale);
        QVERIFY(entry);
        QCOMPARE(entry->name, expected);
    }

    // Backslashes are doubled for C++ in these rows: "\\s" in the source is a backslash and an "s"
    // in the value.
    void unescapeString_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << u"Files"_s << u"Files"_s;
        QTest::newRow("space") << u"\\sleading"_s << u" leading"_s;
        QTest::newRow("newline, tab, return") << u"a\\nb\\tc\\rd"_s << u"a\nb\tc\rd"_s;
        QTest::newRow("backslash") << u"C:\\\\Games"_s << u"C:\\Games"_s;
        // The value is two backslashes and an "s". Read from left to right, the pair gives one
        // backslash and the "s" is plain. Replacing the escape for a space first would wrongly
        // give a backslash and a space.
        QTest::newRow("escaped backslash before s") << u"\\\\s"_s << u"\\s"_s;
        // Unknown escapes keep their backslash. An escaped semicolon is one of them here, because
        // it has a meaning only in lists, where splitList handles it.
        QTest::newRow("unknown escape kept") << u"\\q\\;"_s << u"\\q\\;"_s;
        // Nothing follows the last backslash, so it has to be kept without reading past the end.
        QTest::newRow("trailing backslash kept") << u"end\\"_s << u"end\\"_s;
    }

    void unescapeString() {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QCOMPARE(DesktopEntryParser::unescapeString(value), expected);
    }

    void splitList_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("expected");
        // An empty value is a list of no items, not a list with one empty item.
        QTest::newRow("empty") << u""_s << QStringList();
        QTest::newRow("one, no final semicolon") << u"GNOME"_s << QStringList{u"GNOME"_s};
        // The final semicolon ends the last item and doesn't start an empty one; compare the row
        // with an empty item inside, which is kept.
        QTest::newRow("final semicolon") << u"GNOME;KDE;"_s << QStringList{u"GNOME"_s, u"KDE"_s};
        QTest::newRow("escaped semicolon") << u"a\\;b;c"_s << QStringList{u"a;b"_s, u"c"_s};
        // The second item is an escaped backslash, so the semicolon after it is a real separator.
        // Looking only at the character before a semicolon would take it for an escaped one.
        QTest::newRow("string escapes per item")
            << u"x\\sy;\\\\;"_s << QStringList{u"x y"_s, u"\\"_s};
        QTest::newRow("empty item inside") << u"a;;b"_s << QStringList{u"a"_s, u""_s, u"b"_s};
    }

    void splitList() {
        QFETCH(QString, value);
        QFETCH(QStringList, expected);
        QCOMPARE(DesktopEntryParser::splitList(value), expected);
    }

    void malformed_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("no group") << QByteArray("Type=Application\nName=A\n");
        // The Desktop Entry group is complete here; the content is refused because another group
        // comes before it.
        QTest::newRow("another group first") << QByteArray(
            "[Desktop Action x]\nName=B\n[Desktop Entry]\nType=Application\nName=A\n");
        QTest::newRow("group twice")
            << QByteArray("[Desktop Entry]\nType=Application\nName=A\n[Desktop Entry]\nName=B\n");
        // A repeated key refuses the whole entry, so neither the first nor the last value wins.
        QTest::newRow("key twice")
            << QByteArray("[Desktop Entry]\nType=Application\nName=A\nName=B\n");
        QTest::newRow("line without =")
            << QByteArray("[Desktop Entry]\nType=Application\nName=A\nthis is not a key\n");
        QTest::newRow("bad key") << QByteArray("[Desktop Entry]\nType=Application\nNa_me=A\n");
        // Groups after the first are checked as well, even though the fields come from the Desktop
        // Entry group.
        QTest::newRow("bad line in a later group")
            << QByteArray("[Desktop Entry]\nType=Application\nName=A\n[X-Extra]\noops\n");
        QTest::newRow("unclosed group header")
            << QByteArray("[Desktop Entry\nType=Application\nName=A\n");
        QTest::newRow("no Type") << QByteArray("[Desktop Entry]\nName=A\n");
        // The test parses with de_DE, for which Name[de] would fit. The unlocalised Name is still
        // required.
        QTest::newRow("no unlocalised Name")
            << QByteArray("[Desktop Entry]\nType=Application\nName[de]=A\n");
        // A lone 0xE9 before a newline is a valid character in Latin-1 but not a valid sequence in
        // UTF-8.
        QTest::newRow("not UTF-8")
            << QByteArray("[Desktop Entry]\nType=Application\nName=Caf\xe9\n");
        // The literal is split because the "E" would otherwise be read as another digit of the hex
        // escape. The length is given because the data ends in a zero byte, which a plain C string
        // would lose.
        QTest::newRow("binary") << QByteArray("\x7f"
                                              "ELF\x02\x01\x01\x00",
                                              8);
    }

    void malformed() {
        QFETCH(QByteArray, content);
        QCOMPARE(DesktopEntryParser::parse(content, DesktopLocale(QStringLiteral("de_DE"))),
                 std::optional<DesktopEntry>());
    }

    // A file past 1 MiB is not read at all (a sparse one of gigabytes took
    // a scan a minute and gigabytes of memory); one line says which.
    void readFile_skipsAHugeFile_data() {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("sparse");
        QTest::addColumn<bool>("read");
        // The limit itself is still allowed; the next row, one byte longer, is the first size
        // refused.
        QTest::newRow("at the limit") << DesktopEntryParser::maxFileSize << false << true;
        QTest::newRow("one byte past it") << DesktopEntryParser::maxFileSize + 1 << false << false;
        // 64 << 20 is 67108864 bytes. The shift is done in qint64, the type of the column.
        QTest::newRow("sparse, far past it") << (qint64(64) << 20) << true << false;
    }
    void readFile_skipsAHugeFile() {
        QFETCH(qint64, size);
        QFETCH(bool, sparse);
        QFETCH(bool, read);
        QTemporaryDir folder;
        const QString path = folder.filePath(u"huge.desktop"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The trailing "#" opens a comment line, so the filler written after it is valid content
        // and can't be the reason for a refusal.
        const QByteArray entry = "[Desktop Entry]\nType=Application\nName=Huge\nExec=huge\n#";
        file.write(entry);
        if (sparse) {
            // Growing the file by resize sets its length without writing 64 MiB of data.
            QVERIFY(file.resize(size));
        } else {
            // The filler is one byte shorter than the space left, which the newline then fills, so
            // the file has exactly the wanted size.
            file.write(QByteArray(size - entry.size() - 1, 'x') + '\n');
        }
        // Closing writes out what QFile still buffers; the size check and the read below go by
        // what is on disk.
        file.close();
        QCOMPARE(QFileInfo(path).size(), size);

        // The capture has to start before the read, or the line it should hold would be missed.
        Orv::Testing::LogCapture log;
        const std::optional<DesktopEntry> parsed = DesktopEntryParser::readFile(path, {});
        QCOMPARE(parsed.has_value(), read);
        if (read) {
            QCOMPARE(parsed->name, u"Huge"_s);
            QVERIFY(log.lines().isEmpty());
        } else {
            // Comparing the whole list also shows that the skip is reported once and not several
            // times.
            QCOMPARE(log.lines(), QStringList{u"orv: skipped the desktop entry "_s + path +
                                              u": larger than 1048576 bytes"_s});
        }
    }

    // A scan reads every file into one buffer: each file reads as itself,
    // whatever the buffer held before, at any size up to the limit.
    void readFileAt_aReusedBufferHoldsOneFile_data() {
        QTest::addColumn<QList<int>>("commentBytes"); // per file, in reading order
        QTest::newRow("large, then small") << QList<int>{200000, 0, 10};
        QTest::newRow("small, then large") << QList<int>{0, 5000, 4096, 70000};
        // The text around the filler adds 46 bytes, so these files are 4046, 4096, 4146 and 8246
        // bytes long: just below, at and above 4096, and just above twice that.
        QTest::newRow("about the first read's size") << QList<int>{4000, 4050, 4100, 8200};
        // With the 46 bytes added, the first file stays 154 bytes under the limit and must still
        // be read whole.
        QTest::newRow("near the limit, then small")
            << QList<int>{int(DesktopEntryParser::maxFileSize) - 200, 1};
    }
    void readFileAt_aReusedBufferHoldsOneFile() {
        QFETCH(QList<int>, commentBytes);
        QTemporaryDir folder;
        // Declared outside the loop on purpose: each pass starts with the bytes the previous file
        // left in it.
        QByteArray buffer;
        for (qsizetype i = 0; i < commentBytes.size(); ++i) {
            const QString name = u"app%1.desktop"_s.arg(i);
            // Name last, so a file read short or mixed with another's bytes
            // shows in it.
            const QByteArray content = "[Desktop Entry]\nType=Application\n#" +
                                       QByteArray(commentBytes[i], 'x') + "\nName=App " +
                                       QByteArray::number(i) + "\n";
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(content), content.size());
            file.close();
            // AT_FDCWD makes the encoded name resolve as in a plain open. The temporary behind
            // constData() lives until the end of this statement, so the pointer stays valid during
            // the call.
            const std::optional<DesktopEntry> parsed = DesktopEntryParser::readFileAt(
                AT_FDCWD, QFile::encodeName(folder.filePath(name)).constData(),
                folder.filePath(name), {}, buffer);
            QVERIFY2(parsed, qPrintable(name));
            QCOMPARE(parsed->name, u"App "_s + QString::number(i));
            // The buffer must have the file's exact length too; a tail left from a longer file
            // would show here even if the name parsed correctly.
            QCOMPARE(buffer, content);
        }
    }

    // A file swapped for a pipe is passed by at once, never waited on.
    void readFile_aPipeIsNone() {
        QTemporaryDir folder;
        const QString path = folder.filePath(u"pipe.desktop"_s);
        // Nothing ever writes to this pipe, so an ordinary blocking open for reading would hang
        // the test. Mode 0600 lets the owner open it, so the result doesn't come from missing
        // permission.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        QCOMPARE(DesktopEntryParser::readFile(path, {}), std::optional<DesktopEntry>());
    }

    void readFile_missingFileIsNone() {
        QCOMPARE(DesktopEntryParser::readFile(QStringLiteral("/nonexistent/x.desktop"), {}),
                 std::optional<DesktopEntry>());
    }
};

ORV_TEST_MAIN(DesktopEntryParserTest)
#include "tst_DesktopEntryParser.moc"
