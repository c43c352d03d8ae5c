// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopFiles.h"
#include "OrvTest.h"
#include "Platform/Freedesktop/DesktopEntryFilter.h"
#include "ScopedEnvironmentVariable.h"

using namespace Qt::StringLiterals;

using Orv::DesktopEntry;
using Orv::DesktopEntryFilter;

namespace {

// Checks the two decisions about a single desktop entry: whether the current desktop shows it, and
// whether it can be launched at all. Both tests start from the launchable entry built here and
// change only what a row names, so the result can be traced to that change. The program of this
// entry exists because init() writes it and points PATH to its folder; without that, every
// launchable row would fail. A last test covers how the list of current desktops is read from the
// environment.
DesktopEntry application() {
    DesktopEntry entry;
    entry.type = u"Application"_s;
    entry.name = u"App"_s;
    entry.exec = u"installed-tool %U"_s;
    return entry;
}

} // namespace

class DesktopEntryFilterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() {
        m_environment = std::make_unique<Orv::Testing::TestEnvironment>();
        const QString bin = m_environment->root() + u"/bin"_s;
        Orv::Testing::writeProgram(bin, u"installed-tool"_s);
        // Lies in the same PATH folder as installed-tool but is written as plain text. Rows that
        // name it show that finding a file is not enough: it has to be executable.
        Orv::Testing::writeTextFile(bin, u"not-executable"_s, "data");
        // The first folder does not exist, so each lookup of a bare name has to pass over it to
        // reach the real one.
        m_path = std::make_unique<Orv::Testing::ScopedEnvironmentVariable>(
            "PATH", QFile::encodeName(u"/nonexistent:"_s + bin));
    }

    void cleanup() {
        m_path.reset();
        m_environment.reset();
    }

    // The first current desktop named in either list decides.
    void isShownOnThisDesktop_data() {
        QTest::addColumn<QStringList>("current");
        QTest::addColumn<QStringList>("onlyShowIn");
        QTest::addColumn<QStringList>("notShowIn");
        QTest::addColumn<bool>("shown");
        const QStringList none;
        const QStringList gnome{u"GNOME"_s};
        // The order matters, as the desktops are tried from first to last.
        const QStringList ubuntuGnome{u"ubuntu"_s, u"GNOME"_s};
        QTest::newRow("no lists") << gnome << none << none << true;
        QTest::newRow("no lists, no desktop") << none << none << none << true;
        QTest::newRow("only here") << gnome << gnome << none << true;
        QTest::newRow("only elsewhere") << gnome << QStringList{u"KDE"_s} << none << false;
        // With no current desktop to match, the lists alone decide: an entry that has an
        // OnlyShowIn stays hidden, while the row without lists above is shown.
        QTest::newRow("only somewhere, no desktop known") << none << gnome << none << false;
        QTest::newRow("not here") << gnome << none << gnome << false;
        QTest::newRow("not elsewhere") << gnome << none << QStringList{u"KDE"_s} << true;
        // "ubuntu" is in neither list and decides nothing, so the search goes on to "GNOME", which
        // OnlyShowIn names.
        QTest::newRow("second desktop of the list matches")
            << ubuntuGnome << QStringList{u"GNOME"_s} << none << true;
        // "ubuntu" is tried first and stands in NotShowIn, so the entry is hidden before "GNOME"
        // is looked at, even though OnlyShowIn would accept it.
        QTest::newRow("more specific desktop decides first")
            << ubuntuGnome << QStringList{u"GNOME"_s} << QStringList{u"ubuntu"_s} << false;
        QTest::newRow("names compare case-sensitively")
            << gnome << QStringList{u"gnome"_s} << none << false;
    }

    void isShownOnThisDesktop() {
        QFETCH(QStringList, current);
        QFETCH(QStringList, onlyShowIn);
        QFETCH(QStringList, notShowIn);
        QFETCH(bool, shown);
        DesktopEntry entry = application();
        entry.onlyShowIn = onlyShowIn;
        entry.notShowIn = notShowIn;
        // Asks for this one decision directly, so the entry's program and type play no part in
        // these rows.
        QCOMPARE(DesktopEntryFilter(current).isShownOnThisDesktop(entry), shown);
    }

    void isLaunchable_data() {
        // Either a bare flag such as "hidden" or "field=value"; isLaunchable() below turns it into
        // one changed field of the base entry.
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("launchable");
        QTest::newRow("application") << u""_s << true;
        QTest::newRow("link") << u"type=Link"_s << false;
        QTest::newRow("hidden") << u"hidden"_s << false;
        QTest::newRow("no display") << u"noDisplay"_s << false;
        QTest::newRow("not for this desktop") << u"onlyShowIn=KDE"_s << false;
        QTest::newRow("no Exec") << u"exec="_s << false;
        QTest::newRow("Exec with an open quote") << u"exec=\"app"_s << false;
        QTest::newRow("Exec whose program is a field code") << u"exec=%c"_s << false;
        // The program Exec runs must be there, as TryExec's must.
        QTest::newRow("Exec program missing") << u"exec=missing-tool %U"_s << false;
        QTest::newRow("Exec program not executable") << u"exec=not-executable"_s << false;
        // These rows rely on /bin/sh being present on the machine that runs the tests. An absolute
        // path does not depend on the PATH set in init().
        QTest::newRow("Exec program absolute") << u"exec=/bin/sh -c true"_s << true;
        QTest::newRow("Exec program absolute, missing") << u"exec=/nonexistent/tool %f"_s << false;
        // A name with a slash is not searched along PATH, and a relative path has no folder to
        // start from, so the entry is refused although installed-tool itself is installed.
        QTest::newRow("Exec program relative with a slash")
            << u"exec=bin/installed-tool"_s << false;
        // "env" and the assignment A=1 are passed over; the program that has to exist is the one
        // they start, as the next row shows from the other side.
        QTest::newRow("Exec program behind env") << u"exec=env A=1 installed-tool"_s << true;
        QTest::newRow("Exec program behind env, missing")
            << u"exec=env A=1 missing-tool"_s << false;
        // The quotes have to be taken off before the lookup, as no file is named with them, and
        // the space inside the second pair must not split that argument.
        QTest::newRow("Exec program single-quoted") << u"exec='installed-tool' '--a b'"_s << true;
        // The TryExec rows keep the base entry's Exec, whose program is found, so TryExec alone
        // decides them.
        QTest::newRow("TryExec in PATH") << u"tryExec=installed-tool"_s << true;
        QTest::newRow("TryExec missing") << u"tryExec=missing-tool"_s << false;
        QTest::newRow("TryExec not executable") << u"tryExec=not-executable"_s << false;
        QTest::newRow("TryExec absolute") << u"tryExec=/bin/sh"_s << true;
        QTest::newRow("TryExec absolute, missing") << u"tryExec=/nonexistent/tool"_s << false;
        QTest::newRow("TryExec relative with a slash") << u"tryExec=bin/installed-tool"_s << false;
    }

    void isLaunchable() {
        QFETCH(QString, change);
        QFETCH(bool, launchable);
        DesktopEntry entry = application();
        // Takes everything after the first "=", later ones included: "exec=env A=1 installed-tool"
        // gives "env A=1 installed-tool". Splitting at each "=" would cut the command short.
        const QString value = change.section(u'=', 1);
        if (change.startsWith(u"type="))
            entry.type = value;
        else if (change == u"hidden")
            entry.hidden = true;
        else if (change == u"noDisplay")
            entry.noDisplay = true;
        else if (change.startsWith(u"onlyShowIn="))
            entry.onlyShowIn = {value};
        else if (change.startsWith(u"exec="))
            entry.exec = value;
        else if (change.startsWith(u"tryExec="))
            entry.tryExec = value;
        // Made inside the test, once init() has set PATH, since it takes its folders from the
        // environment.
        Orv::ExecutableSearch programs = Orv::ExecutableSearch::fromEnvironment();
        // GNOME is the current desktop here, which is what makes the "onlyShowIn=KDE" row refuse
        // the entry.
        QCOMPARE(DesktopEntryFilter({u"GNOME"_s}).isLaunchable(entry, programs), launchable);
    }

    void fromEnvironment_readsTheColonList() {
        // The trailing colon leaves an empty piece, which must not become a desktop name. The
        // order of the names has to survive, because the first one that matches a list decides.
        const Orv::Testing::ScopedEnvironmentVariable desktop("XDG_CURRENT_DESKTOP",
                                                              QByteArray("ubuntu:GNOME:"));
        const DesktopEntryFilter filter = DesktopEntryFilter::fromEnvironment();
        QCOMPARE(filter.currentDesktops(), (QStringList{u"ubuntu"_s, u"GNOME"_s}));
    }

private:
    std::unique_ptr<Orv::Testing::TestEnvironment> m_environment;
    std::unique_ptr<Orv::Testing::ScopedEnvironmentVariable> m_path;
};

ORV_TEST_MAIN(DesktopEntryFilterTest)
#include "tst_DesktopEntryFilter.moc"
