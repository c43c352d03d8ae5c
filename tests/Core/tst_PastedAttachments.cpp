// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Launcher/PastedAttachments.h"
#include "Core/Storage/PrivateTempFolder.h"
#include "LogCapture.h"
#include "OrvTest.h"
#include "StoreFiles.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>

#include <fcntl.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using Orv::PastedAttachment;
using Orv::PastedAttachments;
using namespace Orv::Testing;

namespace {

// The mode expected of a stored image, 0600.
constexpr QFileDevice::Permissions ownerReadWrite =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// A folder needs the execute bit as well, or its owner could not reach the files in it; this is
// 0700.
constexpr QFileDevice::Permissions ownerOnlyFolder = ownerReadWrite | QFileDevice::ExeOwner;
// Mode 0755, which lets other users list and enter the folder. It serves as the loose starting
// point that has to be tightened.
constexpr QFileDevice::Permissions everyone =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
    QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;

// The permission bits as the file system holds them (the "user" bits are the
// owner's for the owner).
QFileDevice::Permissions modeOf(const QString& path) {
    return QFileInfo(path).permissions() &
           ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

// A text of `characters` characters on `lines` lines.
QString pasteOf(qsizetype characters, qsizetype lines) {
    // Each line but the last takes two characters, an x and its line feed, and the last line gets
    // the rest. For 280 characters on 4 lines that is 3 * 2 = 6 and then 274. `characters` must be
    // at least 2 * (lines - 1).
    return QString(u"x\n"_s).repeated(lines - 1) + QString(characters - 2 * (lines - 1), u'x');
}

// Sets the modification time of `path` itself, also of a link or a folder.
bool setModified(const QString& path, const QDateTime& time) {
    // The first entry is the access time and the second the modification time; both get the same
    // whole second.
    const timespec times[2] = {{time.toSecsSinceEpoch(), 0}, {time.toSecsSinceEpoch(), 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) ==
           0;
}

// Sixteen bytes, far too few for a whole image. The tests just need to find them unchanged in the
// file.
const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452");

// The pastes of one prompt in a private home.
struct Fixture {
    // Has to stand before the attachments: members are built in this order and destroyed in
    // reverse, so the private folders are there for as long as the attachments are.
    TestEnvironment environment;
    PastedAttachments attachments;
};

} // namespace

// The pasted texts and images: which texts become tokens, where an image's
// file goes, how it is written and how the old ones are cleared.
class PastedAttachmentsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A text becomes a token when it has more than 280 characters or more than 4 lines; one of the
    // two is enough. The first row sits exactly on both limits and stays an ordinary paste.
    void registerText_thresholds_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("token"); // empty: an ordinary paste
        QTest::newRow("280 characters on 4 lines") << pasteOf(280, 4) << QString();
        QTest::newRow("281 characters on one line")
            << pasteOf(281, 1) << u"[Pasted text #1 +1 lines]"_s;
        // Just 9 characters, so the number of lines alone decides.
        QTest::newRow("5 short lines") << u"a\nb\nc\nd\ne"_s << u"[Pasted text #1 +5 lines]"_s;
        QTest::newRow("4 short lines and a final line feed")
            << u"a\nb\nc\nd\n"_s << u"[Pasted text #1 +5 lines]"_s;
        QTest::newRow("CR LF line ends start no line") << u"a\r\nb\r\nc\r\nd\r\ne"_s << QString();
        // 140 times an x and a line end makes 280 characters, and the last x is the 281st. The
        // token still says one line, because CR LF starts none.
        QTest::newRow("CR LF counts as one character")
            << QString(u"x\r\n"_s).repeated(140) + u'x' << u"[Pasted text #1 +1 lines]"_s;
        // Characters are counted as a reader sees them: an e and its combining accent are one, so
        // 560 units are 280 characters and stay within the limit.
        QTest::newRow("280 characters of 560 UTF-16 units")
            << QString(u"e\u0301"_s).repeated(280) << QString();
        // The same count from the other side: 281 characters are over the limit, here in 562
        // units.
        QTest::newRow("281 emoji")
            << QString(u"\U0001F600"_s).repeated(281) << u"[Pasted text #1 +1 lines]"_s;
    }
    void registerText_thresholds() {
        QFETCH(QString, text);
        QFETCH(QString, token);
        Fixture f;
        QSignalSpy changes(&f.attachments, &PastedAttachments::attachmentsChanged);
        const std::optional<QString> answer = f.attachments.registerText(text);
        QCOMPARE(answer.value_or(QString()), token);
        QCOMPARE(changes.size(), token.isEmpty() ? 0 : 1);
        if (token.isEmpty()) {
            // An ordinary paste must not use up a number, or the next token would skip one.
            QCOMPARE(f.attachments.pasteCounter(), 0);
            return;
        }
        const PastedAttachment& attachment = f.attachments.list().first();
        QCOMPARE(attachment.kind, PastedAttachment::Kind::Text);
        QCOMPARE(attachment.token, token);
        // The token just stands in for the text, so the attachment has to keep the whole of it
        // unchanged.
        QCOMPARE(attachment.full, text);
        QVERIFY(!attachment.id.isNull());
    }

    // The count is one plus the line feeds that do not follow a CR. In LF, CR, LF the first line
    // feed counts and the second belongs to a CR LF, which gives 2. An empty text still has one
    // line.
    void lineCount_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("lines");
        QTest::newRow("empty") << QString() << qsizetype(1);
        QTest::newRow("final line feed") << u"a\n"_s << qsizetype(2);
        QTest::newRow("CR LF") << u"a\r\nb"_s << qsizetype(1);
        QTest::newRow("LF then CR LF") << u"\n\r\n"_s << qsizetype(2);
        QTest::newRow("lone CR") << u"a\rb"_s << qsizetype(1);
        QTest::newRow("LF CR") << u"a\n\rb"_s << qsizetype(2);
    }
    void lineCount() {
        QFETCH(QString, text);
        QFETCH(qsizetype, lines);
        QCOMPARE(PastedAttachment::lineCount(text), lines);
    }

    void image_isAPrivateFileDeletedWithItsAttachment() {
        Fixture f;
        LogCapture log;
        f.attachments.registerImage(png);
        QCOMPARE(log.lines(), QStringList{u"orv registerPastedImage: stored, attachments=1"_s});
        // A copy, because its id and path are used again around `remove`, which takes the entry
        // out of the list.
        const PastedAttachment image = f.attachments.list().first();
        QCOMPARE(image.kind, PastedAttachment::Kind::Image);
        QCOMPARE(image.pngData, png);
        const QString path = image.url.toLocalFile();
        const QString folder = f.environment.runtimeDir() + u"/orv"_s;
        QCOMPARE(QFileInfo(path).absolutePath(), folder);
        // The name is a fixed prefix and a UUID in capitals without braces. The clearing of old
        // images goes by this form, so the two have to change together.
        QVERIFY(QRegularExpression(u"^orv-paste-[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\.png$"_s)
                    .match(QFileInfo(path).fileName())
                    .hasMatch());
        QCOMPARE(readFileBytes(path), png);
        QCOMPARE(modeOf(path), ownerReadWrite);
        QCOMPARE(modeOf(folder), ownerOnlyFolder);
        QCOMPARE(f.attachments.imageURLs(), QList<QUrl>{image.url});

        // Removing the attachment has to delete its file too, not just the entry in the list.
        f.attachments.remove(image.id);
        QVERIFY(!QFile::exists(path));
        QVERIFY(f.attachments.list().isEmpty());
    }

    void image_folderChoice_data() {
        QTest::addColumn<bool>("runtimeDirSet");
        QTest::addColumn<bool>("looseFolderFirst");
        QTest::newRow("runtime folder") << true << false;
        QTest::newRow("cache folder without a runtime folder") << false << false;
        QTest::newRow("a loose folder is tightened") << true << true;
    }
    void image_folderChoice() {
        QFETCH(bool, runtimeDirSet);
        QFETCH(bool, looseFolderFirst);
        Fixture f;
        // Done after the fixture is built, since the environment sets up the private folders.
        // Without the variable the image has to go to the cache folder.
        if (!runtimeDirSet)
            qunsetenv("XDG_RUNTIME_DIR");
        const QString folder =
            (runtimeDirSet ? f.environment.runtimeDir() : f.environment.cacheHome()) + u"/orv"_s;
        // Makes the folder beforehand with mode 0755. The write has to accept it and bring it down
        // to 0700, as the last line checks.
        if (looseFolderFirst) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(QFile::setPermissions(folder, everyone));
        }
        const std::optional<QUrl> url = PastedAttachments::writeTempPNG(png);
        QVERIFY(url);
        QCOMPARE(QFileInfo(url->toLocalFile()).absolutePath(), folder);
        QCOMPARE(modeOf(folder), ownerOnlyFolder);
    }

    void image_failedWriteAttachesNothing_data() {
        QTest::addColumn<QString>("obstacle"); // what stands where the folder goes
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("no bytes") << QString() << QByteArray();
        QTest::newRow("a file where the folder goes") << u"file"_s << png;
        // The link leads to an existing folder, so a write that followed it would succeed. It must
        // fail instead, and the last check of the test looks for files on the other side of the
        // link.
        QTest::newRow("a link where the folder goes") << u"link"_s << png;
    }
    void image_failedWriteAttachesNothing() {
        QFETCH(QString, obstacle);
        QFETCH(QByteArray, bytes);
        Fixture f;
        const QString folder = f.environment.runtimeDir() + u"/orv"_s;
        if (obstacle == u"file")
            QVERIFY(writeFileBytes(folder, "not a folder"));
        if (obstacle == u"link")
            QVERIFY(QFile::link(f.environment.tempDir(), folder));
        LogCapture log;
        QSignalSpy changes(&f.attachments, &PastedAttachments::attachmentsChanged);
        // The direct call must leave the log empty: the single line expected below is the one
        // `registerImage` writes about the failure.
        QVERIFY(!PastedAttachments::writeTempPNG(bytes));
        f.attachments.registerImage(bytes);
        QCOMPARE(log.lines(), QStringList{u"orv registerPastedImage: writeTempPNG failed"_s});
        QCOMPARE(changes.size(), 0);
        QVERIFY(QDir(f.environment.tempDir()).entryList(QDir::Files).isEmpty());
    }

    // To be removed, an entry has to be more than a day old, have the name of a pasted image and
    // be a regular file. Each row that expects the file to stay breaks one of these conditions.
    void images_olderThanADayAreRemoved_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("ageHours");
        QTest::addColumn<QString>("kind"); // "file", "link" or "folder"
        QTest::addColumn<bool>("removed");
        const QString image = u"orv-paste-E621E1F8-C36C-495A-93FC-0C247A3E6E5F.png"_s;
        QTest::newRow("two days old") << image << 48 << u"file"_s << true;
        QTest::newRow("25 hours old") << image << 25 << u"file"_s << true;
        QTest::newRow("23 hours old") << image << 23 << u"file"_s << false;
        // A negative age puts the file's time five hours after `now`, as happens when a clock is
        // set back. It counts as not yet expired.
        QTest::newRow("from the future") << image << -5 << u"file"_s << false;
        QTest::newRow("lower-case uuid")
            << u"orv-paste-e621e1f8-c36c-495a-93fc-0c247a3e6e5f.png"_s << 48 << u"file"_s << true;
        QTest::newRow("other name") << u"orv-paste-notes.png"_s << 48 << u"file"_s << false;
        QTest::newRow("other suffix")
            << u"orv-paste-E621E1F8-C36C-495A-93FC-0C247A3E6E5F.txt"_s << 48 << u"file"_s << false;
        QTest::newRow("a link") << image << 48 << u"link"_s << false;
        QTest::newRow("a folder") << image << 48 << u"folder"_s << false;
    }
    void images_olderThanADayAreRemoved() {
        QFETCH(QString, name);
        QFETCH(int, ageHours);
        QFETCH(QString, kind);
        QFETCH(bool, removed);
        TestEnvironment environment;
        const QString folder = environment.runtimeDir() + u"/orv"_s;
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + u'/' + name;
        // A fixed time handed to the function keeps the ages exact: 25 hours before this noon is
        // 11:00 the day before, whatever the real clock says.
        const QDateTime now(QDate(2026, 12, 14), QTime(12, 0), Qt::UTC);
        // The file behind the link in the "link" row. It stays in place in every row, so a
        // clearing that deleted through the link would be noticed at the end.
        const QString target = environment.tempDir() + u"/kept.png"_s;
        QVERIFY(writeFileBytes(target, png));
        if (kind == u"file")
            QVERIFY(writeFileBytes(path, png));
        else if (kind == u"link")
            QVERIFY(QFile::link(target, path));
        else
            QVERIFY(QDir().mkdir(path));
        // Ages the target along with the entry, so a look through the link would also find an old
        // file and the link row could not pass by a fresh target.
        for (const QString& touched : {path, target})
            QVERIFY(setModified(touched, now.addSecs(-qint64(ageHours) * 3600)));
        QCOMPARE(Orv::PrivateTempFolder::removeExpiredPastedImages(folder, now), removed ? 1 : 0);
        // `exists` follows links and is false for one whose target is gone, so the link itself is
        // asked for as well.
        QCOMPARE(QFileInfo::exists(path) || QFileInfo(path).isSymLink(), !removed);
        QVERIFY(QFile::exists(target));
    }

    // Nobody calls the clearing here: it has to happen as part of the first write into the folder.
    void images_firstUseOfTheFolderClearsExpiredOnes() {
        Fixture f;
        const QString folder = f.environment.runtimeDir() + u"/orv"_s;
        QVERIFY(QDir().mkpath(folder));
        const QString old = folder + u"/orv-paste-E621E1F8-C36C-495A-93FC-0C247A3E6E5F.png"_s;
        QVERIFY(writeFileBytes(old, png));
        // Counted from the real clock, because `writeTempPNG` takes no time to compare with. Two
        // days leave a wide margin over the one-day limit.
        QVERIFY(setModified(old, QDateTime::currentDateTimeUtc().addDays(-2)));
        const std::optional<QUrl> fresh = PastedAttachments::writeTempPNG(png);
        QVERIFY(fresh);
        QVERIFY(!QFile::exists(old));
        QVERIFY(QFile::exists(fresh->toLocalFile()));
    }
};

ORV_TEST_MAIN(PastedAttachmentsTest)
#include "tst_PastedAttachments.moc"
