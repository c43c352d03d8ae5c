// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/WorkspaceCWD.h"
#include "OrvTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <functional>
#include <unistd.h>

using namespace Qt::StringLiterals;
using Orv::WorkspaceCWD;
using Orv::Testing::TestEnvironment;

namespace {

// The two modes the tests tell apart. launcherDefault() has to leave "orv" and "orv/agent" at
// ownerOnly (0700), while the setups plant folders and files at open755 (0755), so a change of
// mode, or the lack of one, shows.
constexpr QFileDevice::Permissions ownerOnly =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions open755 = ownerOnly | QFileDevice::ReadGroup |
                                             QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                             QFileDevice::ExeOther;

// Owner bits as QFileInfo reports them for the owner (the "User" flags track
// whoever runs the test).
QFileDevice::Permissions modeOf(const QString& path) {
    // On Unix, Qt reports the running user's own rights as well, so a 0700 folder of ours carries
    // ReadUser beside ReadOwner. Without the mask it would not compare equal to ownerOnly. A
    // missing path gives no flags and so matches neither constant.
    return QFileInfo(path).permissions() &
           ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
}

// The mode is set in a second step because the umask shapes what mkpath() creates. It reaches the
// last folder only, which is why setups call this for "orv" before "orv/agent". A folder that
// exists already is no failure.
bool makeFolder(const QString& path, QFileDevice::Permissions mode) {
    return QDir().mkpath(path) && QFile::setPermissions(path, mode);
}

// A user id that is not ours, for folders planted by someone else.
constexpr uid_t strangerId = 4242;

} // namespace

using Setup = std::function<bool(const TestEnvironment&)>;
// Lets a setup step be a test data column. The macro has to stand at global scope, ahead of the
// first addColumn<Setup>(). A setup that returns false fails its row at QVERIFY(setup(env)).
Q_DECLARE_METATYPE(Setup)

class WorkspaceCWDTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void identity_data() {
        QTest::addColumn<QUrl>("a");
        QTest::addColumn<QUrl>("b");
        QTest::addColumn<bool>("equal");
        QTest::newRow("same path")
            << QUrl::fromLocalFile(u"/home/ann"_s) << QUrl::fromLocalFile(u"/home/ann"_s) << true;
        // Both spellings name one folder on disk, yet they count as two values: equality does not
        // normalise the path.
        QTest::newRow("trailing slash")
            << QUrl::fromLocalFile(u"/home/ann"_s) << QUrl::fromLocalFile(u"/home/ann/"_s) << false;
        QTest::newRow("trailing slash on both")
            << QUrl::fromLocalFile(u"/home/ann/"_s) << QUrl(u"file:///home/ann/"_s) << true;
        // A space given as a local path and "%20" in URL text are the same URL, so the encoding
        // must not split one folder in two.
        QTest::newRow("spelled as text") << QUrl::fromLocalFile(u"/home/ann/my project"_s)
                                         << QUrl(u"file:///home/ann/my%20project"_s) << true;
        QTest::newRow("other folder")
            << QUrl::fromLocalFile(u"/home/ann"_s) << QUrl::fromLocalFile(u"/home/anna"_s) << false;
        QTest::newRow("case differs")
            << QUrl::fromLocalFile(u"/home/Ann"_s) << QUrl::fromLocalFile(u"/home/ann"_s) << false;
    }

    void identity() {
        QFETCH(QUrl, a);
        QFETCH(QUrl, b);
        QFETCH(bool, equal);
        const WorkspaceCWD first{a};
        const WorkspaceCWD second{b};
        QCOMPARE(first == second, equal);
        // Equal values must hash alike under the same seed. Unequal ones may collide, so nothing
        // is asked of their hashes.
        if (equal)
            QCOMPARE(qHash(first, 5), qHash(second, 5));
        // Uses the hash and the equality together: the set drops the second value when they are
        // equal, and keeps both otherwise, even if their hashes collide.
        QCOMPARE(QSet<WorkspaceCWD>({first, second}).size(), equal ? 1 : 2);
    }

    // The folder the launcher's agents run in: private, the user's own, and
    // named by its real path, however the base folder is reached.
    void launcherDefault_data() {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QString>("base"); // the real folder below which "orv/agent" lies
        QTest::newRow("made in the runtime folder")
            << Setup([](const TestEnvironment&) { return true; }) << u"runtime"_s;
        // XDG_RUNTIME_DIR names the link here, but the expected base is still the real runtime
        // folder, so a result spelled through "run-link" fails.
        QTest::newRow("runtime folder reached through a link")
            << Setup([](const TestEnvironment& env) {
                   const QString link = env.root() + u"/run-link"_s;
                   return QFile::link(env.runtimeDir(), link) &&
                          qputenv("XDG_RUNTIME_DIR", QFile::encodeName(link));
               })
            << u"runtime"_s;
        // Both levels start at 0755, and the test expects 0700 on each, not just on the inner one.
        QTest::newRow("open folder already there is tightened")
            << Setup([](const TestEnvironment& env) {
                   return makeFolder(env.runtimeDir() + u"/orv"_s, open755) &&
                          makeFolder(env.runtimeDir() + u"/orv/agent"_s, open755);
               })
            << u"runtime"_s;
        QTest::newRow("no runtime folder: the cache")
            << Setup([](const TestEnvironment&) { return qunsetenv("XDG_RUNTIME_DIR"); })
            << u"cache"_s;
    }

    void launcherDefault() {
        QFETCH(Setup, setup);
        QFETCH(QString, base);
        TestEnvironment env;
        QVERIFY(setup(env));
        // Only the base is resolved, and "orv/agent" is added as text: canonicalFilePath() returns
        // an empty string for a path that does not exist yet.
        const QString real =
            QFileInfo(base == u"cache"_s ? env.cacheHome() : env.runtimeDir()).canonicalFilePath() +
            u"/orv/agent"_s;

        const std::optional<WorkspaceCWD> cwd = WorkspaceCWD::launcherDefault();
        QVERIFY(cwd);
        QCOMPARE(cwd->url, QUrl::fromLocalFile(real));
        // Now that the folder exists, its whole path can be resolved. It must resolve to itself,
        // so neither "orv" nor "agent" may be a link.
        QCOMPARE(cwd->url.toLocalFile(), QFileInfo(real).canonicalFilePath());
        const QFileInfo folder(real);
        QVERIFY(folder.isDir());
        // isDir() follows links, so a link to a folder would pass the check before this one.
        QVERIFY(!folder.isSymLink());
        QCOMPARE(folder.ownerId(), ::getuid());
        QCOMPARE(modeOf(real), ownerOnly);
        QCOMPARE(modeOf(QFileInfo(real).absolutePath()), ownerOnly);
        // The same folder on every call, so past conversations stay findable.
        QCOMPARE(WorkspaceCWD::launcherDefault(), cwd);
    }

    // What sits at the folder's path and is not the user's private folder is
    // refused: nothing is made inside it and its mode stays as it was.
    void launcherDefault_refuses_data() {
        // The entry that must come through untouched. In the link rows it is the link's target,
        // since anything done through the link would land there.
        QTest::addColumn<QString>("planted"); // relative to the runtime folder
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<bool>("needsRoot");
        QTest::newRow("link to another folder")
            << u"elsewhere"_s << Setup([](const TestEnvironment& env) {
                   const QString target = env.runtimeDir() + u"/elsewhere"_s;
                   // "orv" itself is private and ours, which leaves the link at "agent" as the
                   // reason to refuse.
                   return makeFolder(env.runtimeDir() + u"/orv"_s, ownerOnly) &&
                          makeFolder(target, open755) &&
                          QFile::link(target, env.runtimeDir() + u"/orv/agent"_s);
               })
            << false;
        // An "agent" folder made through this link would turn up as an entry in "elsewhere".
        QTest::newRow("the orv folder is a link")
            << u"elsewhere"_s << Setup([](const TestEnvironment& env) {
                   const QString target = env.runtimeDir() + u"/elsewhere"_s;
                   return makeFolder(target, open755) &&
                          QFile::link(target, env.runtimeDir() + u"/orv"_s);
               })
            << false;
        QTest::newRow("a file") << u"orv/agent"_s << Setup([](const TestEnvironment& env) {
            QFile file(env.runtimeDir() + u"/orv/agent"_s);
            // The order matters: open() needs "orv" to exist, and the QFile built above holds just
            // the path until then.
            return makeFolder(env.runtimeDir() + u"/orv"_s, ownerOnly) &&
                   file.open(QIODevice::WriteOnly) && file.setPermissions(open755);
        }) << false;
        QTest::newRow("another user's folder")
            << u"orv/agent"_s << Setup([](const TestEnvironment& env) {
                   const QString path = env.runtimeDir() + u"/orv/agent"_s;
                   return makeFolder(env.runtimeDir() + u"/orv"_s, ownerOnly) &&
                          makeFolder(path, open755) &&
                          ::chown(QFile::encodeName(path).constData(), strangerId, strangerId) == 0;
               })
            << true;
        QTest::newRow("another user's orv folder")
            << u"orv"_s << Setup([](const TestEnvironment& env) {
                   const QString path = env.runtimeDir() + u"/orv"_s;
                   return makeFolder(path, open755) &&
                          ::chown(QFile::encodeName(path).constData(), strangerId, strangerId) == 0;
               })
            << true;
    }

    void launcherDefault_refuses() {
        QFETCH(QString, planted);
        QFETCH(Setup, setup);
        QFETCH(bool, needsRoot);
        // An ordinary user may not give a folder away with chown(), so these rows run as root
        // only.
        if (needsRoot && ::getuid() != 0)
            QSKIP("Planting another user's folder needs root");
        TestEnvironment env;
        QVERIFY(setup(env));
        const QString plantedPath = env.runtimeDir() + u'/' + planted;
        const QFileInfo before(plantedPath);

        QCOMPARE(WorkspaceCWD::launcherDefault(), std::nullopt);

        const QFileInfo after(plantedPath);
        // Each setup plants its entry at 0755, so tightening it to 0700 before refusing would be
        // caught here.
        QCOMPARE(modeOf(plantedPath), open755);
        QCOMPARE(after.ownerId(), before.ownerId());
        // The row that plants a plain file has no entries to list.
        if (after.isDir())
            QCOMPARE(QDir(plantedPath).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                     QStringList());
        // The refusal can name the folder it would have used.
        QCOMPARE(WorkspaceCWD::launcherDefaultPath(), env.runtimeDir() + u"/orv/agent"_s);
    }
};

ORV_TEST_MAIN(WorkspaceCWDTest)
#include "tst_WorkspaceCWD.moc"
