// SPDX-License-Identifier: GPL-3.0-or-later
#include "OrvTest.h"
#include "Platform/Freedesktop/DesktopEntryMatcher.h"

#include <QFileInfo>
#include <QHash>

using namespace Orv;

namespace {

// Checks which desktop entry a window is matched to, given its WM_CLASS instance, class and
// executable path, and how a program name becomes a canonical path. The matching rows share one
// list of entries and a lookup table that is handed to the matcher as its resolver, so their
// results don't depend on what is installed. The resolver test is the exception: it uses the real
// PATH and file system. An entry's path is built from its id here, which lets the test derive the
// expected path from the expected id.
DesktopEntryFields entry(const QString& id, const QString& startupWMClass,
                         const QString& execProgram, const QString& tryExec = {}) {
    return {id,
            u"/usr/share/applications/"_qs + id + u".desktop"_qs,
            id + u" App"_qs,
            startupWMClass,
            execProgram,
            tryExec};
}

// The desktop entries of a small system, in the order of the data directories.
QList<DesktopEntryFields> fixtureEntries() {
    // The order is part of the fixture. Two entries claim the class "gallery", and the rows expect
    // the first of them, so moving the copy ahead of org.example.Viewer would change the result.
    return {
        // Claims a class that another entry's id also spells: the StartupWMClass wins.
        entry(u"org.example.Viewer"_qs, u"gallery"_qs, u"viewer"_qs),
        entry(u"gallery"_qs, {}, u"gallery-legacy"_qs),
        entry(u"org.gnome.Nautilus"_qs, {}, u"nautilus"_qs),
        // A launcher script; the program that runs is found through TryExec.
        entry(u"org.example.Editor"_qs, {}, u"/opt/editor/launch.sh"_qs, u"editor"_qs),
        entry(u"firefox-esr"_qs, {}, u"/usr/bin/firefox-esr"_qs),
        // Shadowed: an earlier entry already has this StartupWMClass.
        entry(u"org.example.ViewerCopy"_qs, u"gallery"_qs, u"viewer"_qs),
    };
}

// Where the programs of the fixture entries live, links followed.
QString resolveFixtureProgram(const QString& program) {
    // Keys are spelled as the entries spell them in Exec or TryExec. The firefox-esr path leads to
    // a different file, so its row passes only if resolved paths are compared, not the text of
    // Exec.
    static const QHash<QString, QString> programs = {
        {u"viewer"_qs, u"/usr/bin/viewer"_qs},
        {u"nautilus"_qs, u"/usr/bin/nautilus"_qs},
        {u"editor"_qs, u"/opt/editor/bin/editor"_qs},
        {u"/opt/editor/launch.sh"_qs, u"/opt/editor/launch.sh"_qs},
        {u"/usr/bin/firefox-esr"_qs, u"/usr/lib/firefox-esr/firefox-esr"_qs},
    };
    // A program not in the table, such as "gallery-legacy", gives an empty string. A window with
    // an empty executable must still not match that entry, which the last row checks.
    return programs.value(program);
}

} // namespace

class DesktopEntryMatcherTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before matchesInRuleOrder and then runs that once per row. The column
    // names must equal the names given to QFETCH.
    void matchesInRuleOrder_data() {
        QTest::addColumn<QString>("wmInstance");
        QTest::addColumn<QString>("wmClass");
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("desktopID");
        // Two entries fit: org.example.Viewer by its StartupWMClass and the second entry by its id
        // "gallery".
        QTest::newRow("StartupWMClass before a desktop id")
            << u"gallery"_qs << u"gallery"_qs << u""_qs << u"org.example.Viewer"_qs;
        // The class "Gallery-Main" fits no entry, so the result can come only from the instance.
        QTest::newRow("StartupWMClass against the instance")
            << u"gallery"_qs << u"Gallery-Main"_qs << u""_qs << u"org.example.Viewer"_qs;
        QTest::newRow("desktop id, any case")
            << u"org.gnome.nautilus"_qs << u"Org.gnome.Nautilus"_qs << u""_qs
            << u"org.gnome.Nautilus"_qs;
        // No id equals "nautilus" in any case, since the id has the prefix "org.gnome."; the Exec
        // program decides.
        QTest::newRow("Exec program name")
            << u"nautilus"_qs << u"Nautilus"_qs << u""_qs << u"org.gnome.Nautilus"_qs;
        QTest::newRow("Exec given as a path, by its file name")
            << u"Navigator"_qs << u"Firefox-esr"_qs << u""_qs << u"firefox-esr"_qs;
        // The executable alone would lead to org.example.Viewer, so this row fixes which of the
        // two is tried first.
        QTest::newRow("class before the executable")
            << u"nautilus"_qs << u"Nautilus"_qs << u"/usr/bin/viewer"_qs
            << u"org.gnome.Nautilus"_qs;
        // The Exec of this entry resolves to the launcher script, not to the running program, so
        // only TryExec can connect them.
        QTest::newRow("executable against TryExec")
            << u"main"_qs << u"Main"_qs << u"/opt/editor/bin/editor"_qs << u"org.example.Editor"_qs;
        QTest::newRow("executable against Exec, links followed")
            << u"Navigator"_qs << u"Browser"_qs << u"/usr/lib/firefox-esr/firefox-esr"_qs
            << u"firefox-esr"_qs;
        QTest::newRow("nothing matches")
            << u"xterm"_qs << u"XTerm"_qs << u"/usr/bin/xterm"_qs << QString();
        // A window without WM_CLASS, of a process whose program is unknown.
        QTest::newRow("nothing to match with") << QString() << QString() << QString() << QString();
    }
    void matchesInRuleOrder() {
        QFETCH(QString, wmInstance);
        QFETCH(QString, wmClass);
        QFETCH(QString, executable);
        QFETCH(QString, desktopID);
        const DesktopEntryMatcher matcher(fixtureEntries(), &resolveFixtureProgram);
        const DesktopEntryFields* match = matcher.match(wmInstance, wmClass, executable);
        // A null match becomes an empty string, so rows that expect no entry go through the same
        // comparison as the others.
        QCOMPARE(match ? match->desktopID : QString(), desktopID);
        if (match)
            QCOMPARE(match->path, u"/usr/share/applications/"_qs + desktopID + u".desktop"_qs);
    }

    void resolvesProgramsOnPathWithLinksFollowed() {
        // canonicalFilePath() is empty for a file that doesn't exist. Without this check, two
        // empty strings would pass the comparison below.
        QVERIFY(!DesktopEntryMatcher::resolveOnPath(u"sh"_qs).isEmpty());
        QCOMPARE(DesktopEntryMatcher::resolveOnPath(u"sh"_qs),
                 QFileInfo(u"/bin/sh"_qs).canonicalFilePath());
        // A name that is already a path gets its links followed too: if /bin/sh links to another
        // shell, that shell's path is expected.
        QCOMPARE(DesktopEntryMatcher::resolveOnPath(u"/bin/sh"_qs),
                 QFileInfo(u"/bin/sh"_qs).canonicalFilePath());
        QCOMPARE(DesktopEntryMatcher::resolveOnPath(u"no-such-program-here"_qs), QString());
        QCOMPARE(DesktopEntryMatcher::resolveOnPath(QString()), QString());
    }
};

// The class is defined in a source file, so the generated moc file has to be included after it;
// without that the members declared by Q_OBJECT have no definition.
ORV_TEST_MAIN(DesktopEntryMatcherTest)
#include "tst_DesktopEntryMatcher.moc"
