// SPDX-License-Identifier: GPL-3.0-or-later
#include "OrvTest.h"
#include "Platform/Freedesktop/ApplicationFolders.h"
#include "ScopedEnvironmentVariable.h"

using namespace Qt::StringLiterals;

// Checks how the application folders are worked out from environment variables, split into the
// usual data folders and the exported ones of Flatpak and Snap. Qt Test runs init() and cleanup()
// around each data row, so every row starts from a fresh test environment. The rows name folders
// by placeholders, because the real ones are known only once that environment exists. The test
// sets the row's variables, reads the folders, then compares both lists, order included.
class ApplicationFoldersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_environment = std::make_unique<Orv::Testing::TestEnvironment>(); }
    void cleanup() { m_environment.reset(); }

    void fromEnvironment_data() {
        QTest::addColumn<QByteArray>("dataDirs"); // empty: the test environment's
        QTest::addColumn<QByteArray>("flatpakUser");
        QTest::addColumn<QByteArray>("flatpakSystem");
        QTest::addColumn<QStringList>("xdg"); // "HOME", "DIRS" stand for the test folders
        QTest::addColumn<QStringList>("exported");
        const QString snap = u"/var/lib/snapd/desktop/applications"_s;
        const QString systemExports = u"/var/lib/flatpak/exports/share/applications"_s;
        // Without FLATPAK_USER_DIR, the user's Flatpak exports are expected below the data home,
        // in "flatpak".
        const QString userExports = u"HOME/flatpak/exports/share/applications"_s;
        QTest::newRow("defaults") << QByteArray() << QByteArray() << QByteArray()
                                  << QStringList{u"HOME/applications"_s, u"DIRS/applications"_s}
                                  << QStringList{userExports, systemExports, snap};
        // The Flatpak folder comes with a trailing slash and /usr/share comes twice: the slash
        // must not defeat the comparison, and the duplicate must yield one folder. The system
        // exports stay in the first list, at their place in XDG_DATA_DIRS, and leave the second.
        QTest::newRow("exports already in XDG_DATA_DIRS are left out")
            << QByteArray("/usr/share:/var/lib/flatpak/exports/share/:/usr/share") << QByteArray()
            << QByteArray()
            << QStringList{u"HOME/applications"_s, u"/usr/share/applications"_s, systemExports}
            << QStringList{userExports, snap};
        QTest::newRow("Flatpak's own variables")
            << QByteArray() << QByteArray("/srv/me/flatpak") << QByteArray("/srv/flatpak")
            << QStringList{u"HOME/applications"_s, u"DIRS/applications"_s}
            << QStringList{u"/srv/me/flatpak/exports/share/applications"_s,
                           u"/srv/flatpak/exports/share/applications"_s, snap};
        QTest::newRow("relative Flatpak variables are ignored")
            << QByteArray() << QByteArray("flatpak") << QByteArray("sys")
            << QStringList{u"HOME/applications"_s, u"DIRS/applications"_s}
            << QStringList{userExports, systemExports, snap};
    }

    void fromEnvironment() {
        QFETCH(QByteArray, dataDirs);
        QFETCH(QByteArray, flatpakUser);
        QFETCH(QByteArray, flatpakSystem);
        QFETCH(QStringList, xdg);
        QFETCH(QStringList, exported);
        using Orv::Testing::ScopedEnvironmentVariable;
        // An empty column means the variable is unset for the row, so nothing inherited from the
        // caller's shell can decide the result.
        const auto valueOrUnset = [](const QByteArray& value) {
            return value.isEmpty() ? std::nullopt : std::optional(value);
        };
        const ScopedEnvironmentVariable user("FLATPAK_USER_DIR", valueOrUnset(flatpakUser));
        const ScopedEnvironmentVariable system("FLATPAK_SYSTEM_DIR", valueOrUnset(flatpakSystem));
        const ScopedEnvironmentVariable data(
            "XDG_DATA_DIRS", dataDirs.isEmpty() ? qgetenv("XDG_DATA_DIRS") : dataDirs);
        // Takes the list by value, so the row's own list keeps its placeholders.
        // "DIRS/applications" becomes the environment's data folder followed by "/applications";
        // paths without a placeholder pass unchanged.
        const auto expand = [this](QStringList paths) {
            for (QString& path : paths) {
                path.replace(u"HOME"_s, m_environment->dataHome());
                path.replace(u"DIRS"_s, m_environment->dataDirs());
            }
            return paths;
        };
        // Has to come after the three scoped variables, which hold their values until the method
        // ends.
        const Orv::ApplicationFolders folders = Orv::ApplicationFolders::fromEnvironment();
        QCOMPARE(folders.xdg, expand(xdg));
        QCOMPARE(folders.exported, expand(exported));
    }

private:
    std::unique_ptr<Orv::Testing::TestEnvironment> m_environment;
};

ORV_TEST_MAIN(ApplicationFoldersTest)
#include "tst_ApplicationFolders.moc"
