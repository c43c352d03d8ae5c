// SPDX-License-Identifier: GPL-3.0-or-later
#include "OrvTest.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>

// Checks the environment the other tests rely on. One test builds an environment inside a block,
// compares Qt's standard paths and the process variables with its folders, and then checks that
// leaving the block puts the old home back and removes the folders. The other checks the time zone
// and locale already in force.
class TestEnvironmentTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void givesEachTestItsOwnFolders() {
        const QString outerHome = qEnvironmentVariable("HOME");
        QString innerRoot;
        {
            Orv::Testing::TestEnvironment environment;
            innerRoot = environment.root();
            QCOMPARE(qEnvironmentVariable("HOME"), environment.home());
            QCOMPARE(QDir::homePath(), environment.home());
            QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                     environment.dataHome());
            // The order counts: the test's own data folder is searched before the shared ones.
            QCOMPARE(QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation),
                     QStringList({environment.dataHome(), environment.dataDirs()}));
            QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation),
                     environment.configHome());
            QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation),
                     environment.cacheHome());
            QCOMPARE(QDir::tempPath(), environment.tempDir());
            QCOMPARE(qEnvironmentVariable("XDG_RUNTIME_DIR"), environment.runtimeDir());
            struct stat info = {};
            QCOMPARE(::stat(QFile::encodeName(environment.runtimeDir()).constData(), &info), 0);
            // The mask drops the file type and keeps the permission bits. 0700 gives access to the
            // owner alone, as a runtime folder requires.
            QCOMPARE(info.st_mode & 07777, 0700u);
            QVERIFY(environment.home() != outerHome);
        }
        // The environment is gone here, so its destructor must have restored the variable.
        QCOMPARE(qEnvironmentVariable("HOME"), outerHome);
        QVERIFY(!QFileInfo::exists(innerRoot));
    }

    void setsUtcAndUsEnglish() {
        QCOMPARE(qEnvironmentVariable("TZ"), QStringLiteral("UTC"));
        // A June date would also show summer time: a zone two hours ahead would give 7200 seconds
        // here, not 0.
        QCOMPARE(QDateTime(QDate(2026, 6, 1), QTime(12, 0)).offsetFromUtc(), 0);
        QCOMPARE(QLocale().name(), QStringLiteral("en_US"));
    }
};

ORV_TEST_MAIN(TestEnvironmentTest)
#include "tst_TestEnvironment.moc"
