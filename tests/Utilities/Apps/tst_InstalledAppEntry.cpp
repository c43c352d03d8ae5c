// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopFiles.h"
#include "OrvTest.h"
#include "Utilities/Apps/InstalledAppEntry.h"

using namespace Qt::StringLiterals;

using Orv::AppEntry;
using Orv::DesktopApplication;

namespace {

// The two moments lie months apart, so a date taken from the wrong file cannot match by chance:
// the program gets February, the .desktop file June. Both are in UTC, which keeps the comparison
// independent of the machine's time zone.
const QDateTime programUsed(QDate(2026, 2, 3), QTime(4, 5, 6), Qt::UTC);
const QDateTime entryRead(QDate(2026, 6, 1), QTime(0, 0), Qt::UTC);

} // namespace

// Each test builds a DesktopApplication by hand, with no scan, and checks the AppEntry made from
// it.
class InstalledAppEntryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        m_environment = std::make_unique<Orv::Testing::TestEnvironment>();
        m_bin = m_environment->root() + u"/bin"_s;
        const QString tool = Orv::Testing::writeProgram(m_bin, u"tool"_s);
        // Both file times get the same value, so the expected date holds whichever of the two is
        // read.
        QVERIFY(Orv::Testing::setFileTimes(tool, programUsed, programUsed));
        QVERIFY(QFile::link(tool, m_bin + u"/tool-link"_s));
    }

    void cleanup() { m_environment.reset(); }

    void fillsTheInstalledFields() {
        const QString path = m_environment->dataHome() + u"/applications/kde4/konsole.desktop"_s;
        DesktopApplication application{u"kde4-konsole.desktop"_s, path, {}, {}};
        application.entry.name = u"Konsole"_s;
        application.entry.exec = u"tool"_s;
        const AppEntry entry = Orv::appEntryFromDesktopApplication(application);
        QCOMPARE(entry.id, u"installed:kde4-konsole"_s);
        QCOMPARE(entry.name, u"Konsole"_s);
        QCOMPARE(entry.bundleIdentifier, std::optional(u"kde4-konsole"_s));
        // The icon path is that of the .desktop file itself.
        QCOMPARE(entry.iconPath, std::optional(path));
        QCOMPARE(entry.kind, Orv::AppKind::installed(QUrl::fromLocalFile(path)));
    }

    // The date is the program's, never the .desktop file's (each scan reads that).
    void lastUsedDate_data() {
        QTest::addColumn<QString>("executable"); // "": not found
        QTest::addColumn<std::optional<QDateTime>>("expected");
        QTest::newRow("program") << u"tool"_s << std::optional(programUsed);
        // The link was made just now in init(), so its own times would differ; the target's times
        // are expected.
        QTest::newRow("link to the program") << u"tool-link"_s << std::optional(programUsed);
        // With no executable set the date stays empty, although exec still names the existing
        // "tool": the Exec text is no substitute.
        QTest::newRow("program not found") << u""_s << std::optional<QDateTime>();
        // init() never creates "gone", so the path is set but leads to no file, and the date must
        // be empty.
        QTest::newRow("program gone since the scan") << u"gone"_s << std::optional<QDateTime>();
    }

    void lastUsedDate() {
        QFETCH(QString, executable);
        QFETCH(std::optional<QDateTime>, expected);
        const QString path = Orv::Testing::writeTextFile(
            m_environment->dataHome(), u"applications/app.desktop"_s, "[Desktop Entry]\n");
        QVERIFY(Orv::Testing::setFileTimes(path, entryRead, entryRead));
        DesktopApplication application{u"app.desktop"_s, path, {}, {}};
        application.entry.exec = u"tool"_s;
        if (!executable.isEmpty())
            application.executable = m_bin + u'/' + executable;
        QCOMPARE(Orv::appEntryFromDesktopApplication(application).lastUsedDate, expected);
    }

private:
    std::unique_ptr<Orv::Testing::TestEnvironment> m_environment;
    QString m_bin;
};

ORV_TEST_MAIN(InstalledAppEntryTest)
#include "tst_InstalledAppEntry.moc"
