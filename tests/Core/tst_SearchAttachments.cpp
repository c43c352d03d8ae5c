// SPDX-License-Identifier: GPL-3.0-or-later
#include "Core/Launcher/PastedAttachment.h"
#include "Core/Search/SearchPlaceholderHint.h"
#include "Core/Storage/PrivateTempFolder.h"
#include "LogCapture.h"
#include "OrvTest.h"
#include "SearchFakes.h"
#include "StoreFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>

#include <fcntl.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using Orv::LauncherMode;
using Orv::PastedAttachment;
using Orv::SearchPlaceholderHint;
using namespace Orv::Testing;

namespace {

constexpr QFileDevice::Permissions ownerReadWrite =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions ownerOnlyFolder = ownerReadWrite | QFileDevice::ExeOwner;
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
    return QString(u"x\n"_s).repeated(lines - 1) + QString(characters - 2 * (lines - 1), u'x');
}

// Sets the modification time of `path` itself, also of a link or a folder.
bool setModified(const QString& path, const QDateTime& time) {
    const timespec times[2] = {{time.toSecsSinceEpoch(), 0}, {time.toSecsSinceEpoch(), 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) ==
           0;
}

const QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452");

} // namespace

class SearchAttachmentsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void registerPastedText_thresholds_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("token"); // empty: an ordinary paste
        QTest::newRow("280 characters on 4 lines") << pasteOf(280, 4) << QString();
        QTest::newRow("281 characters on one line")
            << pasteOf(281, 1) << u"[Pasted text #1 +1 lines]"_s;
        QTest::newRow("5 short lines") << u"a\nb\nc\nd\ne"_s << u"[Pasted text #1 +5 lines]"_s;
        QTest::newRow("4 short lines and a final line feed")
            << u"a\nb\nc\nd\n"_s << u"[Pasted text #1 +5 lines]"_s;
        QTest::newRow("CR LF line ends start no line") << u"a\r\nb\r\nc\r\nd\r\ne"_s << QString();
        QTest::newRow("CR LF counts as one character")
            << QString(u"x\r\n"_s).repeated(140) + u'x' << u"[Pasted text #1 +1 lines]"_s;
        QTest::newRow("280 characters of 560 UTF-16 units")
            << QString(u"e\u0301"_s).repeated(280) << QString();
        QTest::newRow("281 emoji")
            << QString(u"\U0001F600"_s).repeated(281) << u"[Pasted text #1 +1 lines]"_s;
    }
    void registerPastedText_thresholds() {
        QFETCH(QString, text);
        QFETCH(QString, token);
        AppsSearchHarness f;
        QSignalSpy attachments(&f.model, &Orv::SearchModel::attachmentsChanged);
        const std::optional<QString> answer = f.model.registerPastedText(text);
        QCOMPARE(answer.value_or(QString()), token);
        QCOMPARE(attachments.size(), token.isEmpty() ? 0 : 1);
        if (token.isEmpty()) {
            QCOMPARE(f.model.pasteCounter(), 0);
            return;
        }
        const PastedAttachment& attachment = f.model.attachments().first();
        QCOMPARE(attachment.kind, PastedAttachment::Kind::Text);
        QCOMPARE(attachment.token, token);
        QCOMPARE(attachment.full, text);
        QVERIFY(!attachment.id.isNull());
    }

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

    void tokenNumbers_neverStartAgain() {
        AppsSearchHarness f;
        const QString longText = QString(300, u'x');
        QCOMPARE(*f.model.registerPastedText(longText), u"[Pasted text #1 +1 lines]"_s);
        const QUuid first = f.model.attachments().first().id;
        QCOMPARE(*f.model.registerPastedText(longText), u"[Pasted text #2 +1 lines]"_s);
        f.model.removeAttachment(first);
        f.model.clearAttachments();
        f.model.reset();
        f.model.enterMode(modeOwnedBy(u"orv.apps.search"_s, u"orv.test.mode"_s));
        QCOMPARE(*f.model.registerPastedText(u"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12"_s),
                 u"[Pasted text #3 +12 lines]"_s);
        QCOMPARE(f.model.pasteCounter(), 3);
        drainEventLoop();
        f.apps->answerAll();
    }

    void removeAttachment_takesATextsTokenOutOfTheQuery_data() {
        // <t> stands for the removed attachment's token, <k> for the other's.
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("after");
        QTest::newRow("every occurrence, then trimmed") << u" <t> and <t> <k> "_s << u"and  <k>"_s;
        QTest::newRow("token edited out: only trimmed")
            << u"  [Pasted text #1 <k> "_s << u"[Pasted text #1 <k>"_s;
    }
    void removeAttachment_takesATextsTokenOutOfTheQuery() {
        QFETCH(QString, query);
        QFETCH(QString, after);
        AppsSearchHarness f;
        const QString removed = *f.model.registerPastedText(QString(300, u'x'));
        const QString kept = *f.model.registerPastedText(QString(300, u'y'));
        f.model.setQuery(query.replace(u"<t>"_s, removed).replace(u"<k>"_s, kept));
        f.model.removeAttachment(f.model.attachments().first().id);
        QCOMPARE(f.model.query(), after.replace(u"<k>"_s, kept));
        QCOMPARE(f.model.attachments().size(), 1);
        QCOMPARE(f.model.attachments().first().token, kept);
    }

    void removeAttachment_unknownIdChangesNothing() {
        AppsSearchHarness f;
        f.model.registerPastedText(QString(300, u'x'));
        f.model.setQuery(u" spaced "_s);
        QSignalSpy attachments(&f.model, &Orv::SearchModel::attachmentsChanged);
        f.model.removeAttachment(QUuid::createUuid());
        QCOMPARE(attachments.size(), 0);
        QCOMPARE(f.model.query(), u" spaced "_s);
    }

    void pastedImage_isAPrivateFileDeletedWithItsAttachment() {
        AppsSearchHarness f;
        LogCapture log;
        f.model.setQuery(u" typed "_s);
        f.model.registerPastedImage(png);
        QCOMPARE(log.lines(), QStringList{u"orv registerPastedImage: stored, attachments=1"_s});
        const PastedAttachment& image = f.model.attachments().first();
        QCOMPARE(image.kind, PastedAttachment::Kind::Image);
        QCOMPARE(image.pngData, png);
        const QString path = image.url.toLocalFile();
        const QString folder = f.environment.runtimeDir() + u"/orv"_s;
        QCOMPARE(QFileInfo(path).absolutePath(), folder);
        QVERIFY(QRegularExpression(u"^orv-paste-[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\.png$"_s)
                    .match(QFileInfo(path).fileName())
                    .hasMatch());
        QCOMPARE(readFileBytes(path), png);
        QCOMPARE(modeOf(path), ownerReadWrite);
        QCOMPARE(modeOf(folder), ownerOnlyFolder);
        QCOMPARE(f.model.imageAttachmentURLs(), QList<QUrl>{image.url});

        f.model.removeAttachment(image.id);
        QVERIFY(!QFile::exists(path));
        QCOMPARE(f.model.query(), u" typed "_s); // an image leaves the query alone
        QVERIFY(f.model.attachments().isEmpty());
    }

    void pastedImage_folderChoice_data() {
        QTest::addColumn<bool>("runtimeDirSet");
        QTest::addColumn<bool>("looseFolderFirst");
        QTest::newRow("runtime folder") << true << false;
        QTest::newRow("cache folder without a runtime folder") << false << false;
        QTest::newRow("a loose folder is tightened") << true << true;
    }
    void pastedImage_folderChoice() {
        QFETCH(bool, runtimeDirSet);
        QFETCH(bool, looseFolderFirst);
        AppsSearchHarness f;
        if (!runtimeDirSet)
            qunsetenv("XDG_RUNTIME_DIR");
        const QString folder =
            (runtimeDirSet ? f.environment.runtimeDir() : f.environment.cacheHome()) + u"/orv"_s;
        if (looseFolderFirst) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(QFile::setPermissions(folder, everyone));
        }
        const std::optional<QUrl> url = f.model.writeTempPNG(png);
        QVERIFY(url);
        QCOMPARE(QFileInfo(url->toLocalFile()).absolutePath(), folder);
        QCOMPARE(modeOf(folder), ownerOnlyFolder);
    }

    void pastedImage_failedWriteAttachesNothing_data() {
        QTest::addColumn<QString>("obstacle"); // what stands where the folder goes
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("no bytes") << QString() << QByteArray();
        QTest::newRow("a file where the folder goes") << u"file"_s << png;
        QTest::newRow("a link where the folder goes") << u"link"_s << png;
    }
    void pastedImage_failedWriteAttachesNothing() {
        QFETCH(QString, obstacle);
        QFETCH(QByteArray, bytes);
        AppsSearchHarness f;
        const QString folder = f.environment.runtimeDir() + u"/orv"_s;
        if (obstacle == u"file")
            QVERIFY(writeFileBytes(folder, "not a folder"));
        if (obstacle == u"link")
            QVERIFY(QFile::link(f.environment.tempDir(), folder));
        LogCapture log;
        QSignalSpy attachments(&f.model, &Orv::SearchModel::attachmentsChanged);
        QVERIFY(!f.model.writeTempPNG(bytes));
        f.model.registerPastedImage(bytes);
        QCOMPARE(log.lines(), QStringList{u"orv registerPastedImage: writeTempPNG failed"_s});
        QCOMPARE(attachments.size(), 0);
        QVERIFY(QDir(f.environment.tempDir()).entryList(QDir::Files).isEmpty());
    }

    void pastedImages_olderThanADayAreRemoved_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("ageHours");
        QTest::addColumn<QString>("kind"); // "file", "link" or "folder"
        QTest::addColumn<bool>("removed");
        const QString image = u"orv-paste-E621E1F8-C36C-495A-93FC-0C247A3E6E5F.png"_s;
        QTest::newRow("two days old") << image << 48 << u"file"_s << true;
        QTest::newRow("25 hours old") << image << 25 << u"file"_s << true;
        QTest::newRow("23 hours old") << image << 23 << u"file"_s << false;
        QTest::newRow("from the future") << image << -5 << u"file"_s << false;
        QTest::newRow("lower-case uuid")
            << u"orv-paste-e621e1f8-c36c-495a-93fc-0c247a3e6e5f.png"_s << 48 << u"file"_s << true;
        QTest::newRow("other name") << u"orv-paste-notes.png"_s << 48 << u"file"_s << false;
        QTest::newRow("other suffix")
            << u"orv-paste-E621E1F8-C36C-495A-93FC-0C247A3E6E5F.txt"_s << 48 << u"file"_s << false;
        QTest::newRow("a link") << image << 48 << u"link"_s << false;
        QTest::newRow("a folder") << image << 48 << u"folder"_s << false;
    }
    void pastedImages_olderThanADayAreRemoved() {
        QFETCH(QString, name);
        QFETCH(int, ageHours);
        QFETCH(QString, kind);
        QFETCH(bool, removed);
        TestEnvironment environment;
        const QString folder = environment.runtimeDir() + u"/orv"_s;
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + u'/' + name;
        const QDateTime now(QDate(2026, 12, 14), QTime(12, 0), Qt::UTC);
        const QString target = environment.tempDir() + u"/kept.png"_s;
        QVERIFY(writeFileBytes(target, png));
        if (kind == u"file")
            QVERIFY(writeFileBytes(path, png));
        else if (kind == u"link")
            QVERIFY(QFile::link(target, path));
        else
            QVERIFY(QDir().mkdir(path));
        for (const QString& touched : {path, target})
            QVERIFY(setModified(touched, now.addSecs(-qint64(ageHours) * 3600)));
        QCOMPARE(Orv::PrivateTempFolder::removeExpiredPastedImages(folder, now), removed ? 1 : 0);
        QCOMPARE(QFileInfo::exists(path) || QFileInfo(path).isSymLink(), !removed);
        QVERIFY(QFile::exists(target));
    }

    void pastedImages_firstUseOfTheFolderClearsExpiredOnes() {
        AppsSearchHarness f;
        const QString folder = f.environment.runtimeDir() + u"/orv"_s;
        QVERIFY(QDir().mkpath(folder));
        const QString old = folder + u"/orv-paste-E621E1F8-C36C-495A-93FC-0C247A3E6E5F.png"_s;
        QVERIFY(writeFileBytes(old, png));
        QVERIFY(setModified(old, QDateTime::currentDateTimeUtc().addDays(-2)));
        const std::optional<QUrl> fresh = f.model.writeTempPNG(png);
        QVERIFY(fresh);
        QVERIFY(!QFile::exists(old));
        QVERIFY(QFile::exists(fresh->toLocalFile()));
    }

    void inlineCompletion_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("title");
        QTest::addColumn<double>("score");
        QTest::addColumn<std::optional<QString>>("ghost");
        QTest::newRow("rest of the title")
            << u"sa"_s << u"Safari"_s << 900.0 << std::optional(u"fari - Open"_s);
        QTest::newRow("whole title")
            << u"Safari"_s << u"Safari"_s << 1000.0 << std::optional(u" - Open"_s);
        QTest::newRow("trimmed, case folded")
            << u" SA\n"_s << u"Safari"_s << 900.0 << std::optional(u"fari - Open"_s);
        QTest::newRow("diacritics folded")
            << u"sä"_s << u"Safari"_s << 900.0 << std::optional(u"fari - Open"_s);
        QTest::newRow("whole characters dropped")
            << u"cafe"_s << u"Cafe\u0301 Noir"_s << 900.0 << std::optional(u" Noir - Open"_s);
        QTest::newRow("one character")
            << u"s"_s << u"Safari"_s << 900.0 << std::optional<QString>();
        QTest::newRow("score below 820")
            << u"sa"_s << u"Safari"_s << 819.0 << std::optional<QString>();
        QTest::newRow("match not at the start")
            << u"fari"_s << u"Safari"_s << 900.0 << std::optional<QString>();
    }
    void inlineCompletion() {
        QFETCH(QString, query);
        QFETCH(QString, title);
        QFETCH(double, score);
        QFETCH(std::optional<QString>, ghost);
        AppsSearchHarness f;
        QVERIFY(!f.model.inlineCompletion());
        auto first = std::make_shared<FixedResult>(u"first"_s, score, title);
        auto second = std::make_shared<FixedResult>(u"second"_s, score - 1, u"Other"_s);
        second->prefersSelected = true;
        f.show(query, {first, second});
        QCOMPARE(f.model.selected(), 1); // the first row counts, not the selected one
        QCOMPARE(f.model.inlineCompletion(), ghost);
    }

    void placeholderHints_areUsedUpByEnteringTheirModes_data() {
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("modeID");
        QTest::addColumn<QString>("used"); // empty: no hint
        QTest::newRow("calendar") << u"orv.calendar"_s << u"orv.calendar.mode"_s << u"calendar"_s;
        QTest::newRow("contacts") << u"orv.contacts"_s << u"orv.contacts.mode"_s << u"contacts"_s;
        QTest::newRow("reminders")
            << u"orv.reminders"_s << u"orv.reminders.mode"_s << u"reminders"_s;
        QTest::newRow("clipboard")
            << u"orv.clipboard"_s << u"orv.clipboard.mode"_s << u"clipboard"_s;
        QTest::newRow("settings") << u"orv.settings"_s << u"orv.settings.mode"_s << u"settings"_s;
        QTest::newRow("focus") << u"orv.focus"_s << u"orv.focus.mode"_s << u"focus"_s;
        QTest::newRow("claude") << u"orv.agents"_s << u"orv.agent.orv-claude"_s << u"claude"_s;
        QTest::newRow("another agent") << u"orv.agents"_s << u"orv.agent.codex"_s << u"agents"_s;
        QTest::newRow("another provider") << u"orv.files"_s << u"orv.files.mode"_s << QString();
    }
    void placeholderHints_areUsedUpByEnteringTheirModes() {
        QFETCH(QString, owner);
        QFETCH(QString, modeID);
        QFETCH(QString, used);
        AppsSearchHarness f;
        QCOMPARE(f.model.visiblePlaceholderHints(), f.contributions.placeholderHints());
        QCOMPARE(f.contributions.placeholderHints().size(), 8);
        const LauncherMode mode = modeOwnedBy(owner, modeID);
        f.model.enterMode(mode); // the panel controller's way in uses no hint
        QCOMPARE(f.model.visiblePlaceholderHints().size(), 8);
        f.model.exitMode();

        f.model.markPlaceholderHintCompleted(mode);
        f.model.markPlaceholderHintCompleted(mode);
        QList<SearchPlaceholderHint> expected = f.contributions.placeholderHints();
        expected.removeIf([&](const SearchPlaceholderHint& hint) { return hint.id == used; });
        QCOMPARE(f.model.visiblePlaceholderHints(), expected);
        finishTurnAndWrites();
        QCOMPARE(Orv::SettingsStore().record().completedPlaceholderHintIDs,
                 used.isEmpty() ? QSet<QString>() : QSet<QString>{used});
        drainEventLoop();
    }

    void agentCaret_restoreRequestsAlwaysNotify() {
        AppsSearchHarness f;
        QSignalSpy location(&f.model, &Orv::SearchModel::agentCaretLocationChanged);
        QSignalSpy restoreLocation(&f.model, &Orv::SearchModel::agentCaretRestoreLocationChanged);
        QSignalSpy token(&f.model, &Orv::SearchModel::agentCaretRestoreTokenChanged);
        f.model.requestAgentCaretRestore(5);
        f.model.requestAgentCaretRestore(5);
        QCOMPARE(f.model.agentCaretLocation(), 5);
        QCOMPARE(f.model.agentCaretRestoreLocation(), 5);
        QCOMPARE(f.model.agentCaretRestoreToken(), 2);
        QCOMPARE(location.size(), 1);
        QCOMPARE(restoreLocation.size(), 1);
        QCOMPARE(token.size(), 2);
        f.model.setAgentCaretLocation(5);
        QCOMPARE(location.size(), 1);
        QSignalSpy navigation(&f.model, &Orv::SearchModel::agentListNavigationChanged);
        f.model.setAgentListNavigation(true);
        f.model.setAgentListNavigation(true);
        QCOMPARE(navigation.size(), 1);
    }
};

ORV_TEST_MAIN(SearchAttachmentsTest)
#include "tst_SearchAttachments.moc"
