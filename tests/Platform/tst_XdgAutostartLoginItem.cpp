// SPDX-License-Identifier: GPL-3.0-or-later
// The login item as an XDG autostart entry, under the test's own
// XDG_CONFIG_HOME: the entry written for awkward program paths starts exactly
// that program, hand edits decide the state, failures are reported.

#include "OrvTest.h"
#include "Platform/Freedesktop/DesktopEntryParser.h"
#include "Platform/Freedesktop/DesktopExecLine.h"
#include "Platform/Freedesktop/DesktopLaunchCommand.h"
#include "Platform/Freedesktop/DesktopLocale.h"
#include "Platform/linux/XdgAutostartLoginItem.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

using namespace Orv;
using namespace Qt::StringLiterals;

namespace {

using Status = LoginItemService::Status;

// An XdgAutostartLoginItem is built from an entry path, a template entry such as this one and a
// program path, and its status is then read back from what lies on disk. Registering writes the
// template with the program put into its Exec line; the parser, splitter and expander of desktop
// entries serve to read that line back. Each test function and data row gets a new TestEnvironment
// from init, so defaultEntryPath has to be asked for inside the test, and a file left by one row
// does not reach the next.
const QByteArray orvEntry = "[Desktop Entry]\nType=Application\nName=Orv\nExec=orv\nIcon=orv\n"
                            "Terminal=false\n";

// Makes the parent folders first, as a new config home has no autostart folder. Failing to open
// and a short write both give false; empty content is fine, since 0 bytes written equals its size.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class XdgAutostartLoginItemTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls this before every data row as well, not just once for each function.
    void init() { m_environment = std::make_unique<Orv::Testing::TestEnvironment>(); }
    void cleanup() { m_environment.reset(); }

    void theEntryLivesInTheConfigHome() {
        QCOMPARE(XdgAutostartLoginItem::defaultEntryPath(),
                 m_environment->configHome() + u"/autostart/orv.desktop"_s);
    }

    // Whatever the program's path holds, the entry's Exec line, read as a
    // desktop session reads it, starts that path and nothing else.
    void theExecLineStartsExactlyTheProgram_data() {
        QTest::addColumn<QString>("program");
        // Each path holds characters with a meaning in an Exec line or an entry file: an unquoted
        // space would split the program in two, a lone "%f" would be taken as a field code and
        // dropped, and a raw line feed would end the key's line.
        QTest::newRow("plain") << u"/usr/bin/orv"_s;
        QTest::newRow("space, percent, quote") << u"/opt/My Apps/100% \"orv\"/orv"_s;
        QTest::newRow("backslash, dollar, backtick, field code")
            << u"/tmp/a\\b/$HOME/`id`/%f/orv"_s;
        QTest::newRow("line feed") << u"/tmp/two\nlines/orv"_s;
    }
    void theExecLineStartsExactlyTheProgram() {
        QFETCH(QString, program);
        const QByteArray content = XdgAutostartLoginItem::entryStarting(orvEntry, program);
        const auto entry = DesktopEntryParser::parse(content, DesktopLocale());
        QVERIFY(entry);
        // The template's other keys have to survive the change of the Exec line.
        QCOMPARE(entry->name, u"Orv"_s);
        QCOMPARE(entry->icon, u"orv"_s);
        QVERIFY(splitDesktopExecLine(entry->exec));
        // With no files to open, the expanded command is a list of one element, the program
        // itself; a space or field code read wrongly would change the list.
        QCOMPARE(expandDesktopExecLine(entry->exec, entry->name, entry->icon, {}),
                 std::optional(QStringList{program}));
        // The template's own "Exec=orv" is replaced, not joined by a second line.
        QCOMPARE(content.count("Exec="), 1);
    }

    void onOffAndBack() {
        const QString path = XdgAutostartLoginItem::defaultEntryPath();
        // Building the item writes nothing: the status is still off on the next line. The space in
        // the program's folder makes the path one that needs quoting.
        XdgAutostartLoginItem item(path, orvEntry, u"/opt/orv dir/orv"_s);
        QCOMPARE(item.status(), Status::notRegistered);
        QCOMPARE(item.registerItem(), std::nullopt);
        QCOMPARE(item.status(), Status::enabled);
        QVERIFY(QFile::exists(path));
        QCOMPARE(item.unregisterItem(), std::nullopt);
        QVERIFY(!QFile::exists(path));
        QCOMPARE(item.status(), Status::notRegistered);
        // Nothing to remove is no failure.
        QCOMPARE(item.unregisterItem(), std::nullopt);
    }

    // A hand-edited file decides the state; switching on replaces it.
    void handEditsDecide_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<Status>("status");
        // This content starts "orv" while the item below is built for "/usr/bin/orv", so being
        // enabled does not depend on which program the file names.
        QTest::newRow("as written") << orvEntry << Status::enabled;
        QTest::newRow("Hidden=true") << orvEntry + "Hidden=true\n" << Status::notRegistered;
        QTest::newRow("GNOME switched off") << orvEntry + "X-GNOME-Autostart-enabled=false\n"
                                            << Status::notRegistered;
        QTest::newRow("GNOME switched on") << orvEntry + "X-GNOME-Autostart-enabled=true\n"
                                           << Status::enabled;
        // The key counts in the main group alone; here it belongs to an action of the entry and
        // leaves the item on.
        QTest::newRow("GNOME key of another group")
            << orvEntry + "[Desktop Action x]\nName=X\nX-GNOME-Autostart-enabled=false\n"
            << Status::enabled;
        // A file that is no entry reads as off rather than as an error, and registering still
        // replaces it.
        QTest::newRow("unreadable") << QByteArray("\xff\xfe not an entry") << Status::notRegistered;
        QTest::newRow("empty") << QByteArray() << Status::notRegistered;
    }
    void handEditsDecide() {
        QFETCH(QByteArray, content);
        QFETCH(Status, status);
        const QString path = XdgAutostartLoginItem::defaultEntryPath();
        QVERIFY(writeFile(path, content));
        XdgAutostartLoginItem item(path, orvEntry, u"/usr/bin/orv"_s);
        QCOMPARE(item.status(), status);
        // Holds for the rows already on as well as for those off: a leftover Hidden=true would
        // keep the status below from being enabled.
        QCOMPARE(item.registerItem(), std::nullopt);
        QCOMPARE(item.status(), Status::enabled);
    }

    // An unwritable folder, or a folder where the file goes: the reason in
    // words, nothing half-written, and the state reads off.
    void failuresAreReported() {
        // Permission bits do not hold root back, so registering would succeed and the test would
        // fail for no fault of the code.
        if (::geteuid() == 0)
            QSKIP("root writes into read-only folders");
        const QString folder = m_environment->configHome() + u"/autostart"_s;
        QVERIFY(QDir().mkpath(folder));
        // Read and execute still let the folder be listed and entered; without write, no file can
        // be created in it.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        XdgAutostartLoginItem item(folder + u"/orv.desktop"_s, orvEntry, u"/usr/bin/orv"_s);
        const auto error = item.registerItem();
        QVERIFY(error);
        QVERIFY(!error->isEmpty());
        QCOMPARE(item.status(), Status::notRegistered);
        // Hidden files are listed too, so a temporary file left behind under a dotted name would
        // show.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
    }

    void aFolderWhereTheFileGoes() {
        const QString path = XdgAutostartLoginItem::defaultEntryPath();
        QVERIFY(QDir().mkpath(path));
        XdgAutostartLoginItem item(path, orvEntry, u"/usr/bin/orv"_s);
        // Something exists at the path, yet the item is off: existence alone does not count as
        // registered.
        QCOMPARE(item.status(), Status::notRegistered);
        const auto registerError = item.registerItem();
        QVERIFY(registerError);
        QVERIFY(!registerError->isEmpty());
        // The result is an error text, so this demands a failure: the folder is not taken for an
        // entry and, as the next line checks, stays in place.
        QVERIFY(item.unregisterItem());
        QVERIFY(QFileInfo(path).isDir());
    }

private:
    // Held by pointer so that init and cleanup can make and end it around each row.
    std::unique_ptr<Orv::Testing::TestEnvironment> m_environment;
};

ORV_TEST_MAIN(XdgAutostartLoginItemTest)
#include "tst_XdgAutostartLoginItem.moc"
