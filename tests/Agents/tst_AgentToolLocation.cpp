// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the agent tools and the environment they run in.

#include "Agents/Runners/AgentChildEnvironment.h"
#include "Agents/Setup/AgentToolLocation.h"
#include "Core/Process/ChildEnvironment.h"
#include "OrvTest.h"
#include "ScopedEnvironmentVariable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <unistd.h>

using namespace Qt::StringLiterals;
using Orv::AgentToolLocation;
using Orv::Testing::ScopedEnvironmentVariable;
using Orv::Testing::TestEnvironment;
using OptionalText = std::optional<QString>;
using OptionalBytes = std::optional<QByteArray>;

// QFETCH and addColumn handle column values through Qt's metatype system. An optional column lets
// a row tell "no value" from an empty string, and several rows depend on that difference.
Q_DECLARE_METATYPE(OptionalText)
Q_DECLARE_METATYPE(OptionalBytes)

namespace {

// setPermissions replaces the whole mode, so this gives 0700 and `plain` gives 0600, whatever the
// umask was when the file was created.
constexpr QFileDevice::Permissions executable =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions plain = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Fixture paths are written with "$ROOT" for a stand-in of "/" and "$HOME"
// for the home folder.
QString place(QString path, const TestEnvironment& env) {
    // Every occurrence is replaced, so a whole PATH list such as "$HOME/a::$HOME/b" expands in one
    // call with its empty pieces intact. Text with neither mark, such as "~/tools/claude", comes
    // back unchanged.
    return path.replace(u"$ROOT"_s, env.root() + u"/root"_s).replace(u"$HOME"_s, env.home());
}

// Makes the parent folders, then a small script with exactly the given mode. Returns false at the
// first step that fails, and the caller wraps it in QVERIFY so a broken fixture stops the row.
bool makeFile(const QString& path, QFileDevice::Permissions mode) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // The && order matters: nothing is written unless the file opened, and the mode is set last.
    return file.open(QIODevice::WriteOnly) && file.write("#!/bin/sh\n") > 0 &&
           file.setPermissions(mode);
}

// The usual folders with every absolute one moved below `root`, so a test
// never meets the machine's own installs; "~" folders stay in the test's
// home folder.
QStringList rootedIn(const QStringList& folders, const QString& root) {
    // The copy keeps the order of the folders, which the rows about precedence rely on.
    QStringList rooted = folders;
    for (QString& folder : rooted) {
        // With root "/tmp/t/root", "/usr/local/bin" becomes "/tmp/t/root/usr/local/bin", the same
        // place "$ROOT/usr/local/bin" stands for in a row.
        if (folder.startsWith(u'/'))
            folder.prepend(root);
    }
    return rooted;
}

// Any name other than "codex" or "grok" gives claude, so a misspelt tool in a row would test
// claude without a warning.
const AgentToolLocation& toolNamed(const QString& tool) {
    if (tool == u"codex")
        return AgentToolLocation::codex();
    if (tool == u"grok")
        return AgentToolLocation::grok();
    return AgentToolLocation::claude();
}

// "NAME=value" lines of `env -0`, the environment a child really got.
QHash<QByteArray, QByteArray> childEnvironment(const QProcessEnvironment& environment) {
    // env is started directly, with no shell between that could add or change variables. With -0
    // each entry ends in a zero byte, so a value may hold a newline and still be read back whole.
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(u"/usr/bin/env"_s, {u"-0"_s});
    // The result is not checked. If env fails to start, the output and so the hash are empty, and
    // the callers fail on their own comparisons.
    child.waitForFinished(30000);
    QHash<QByteArray, QByteArray> variables;
    for (const QByteArray& entry : child.readAllStandardOutput().split('\0')) {
        // Only the first "=" splits, so "ORV_TEST_ODD=a=b" gives the value "a=b". The empty piece
        // after the last zero byte has no "=" and is dropped.
        const qsizetype equals = entry.indexOf('=');
        if (equals > 0)
            variables.insert(entry.first(equals), entry.sliced(equals + 1));
    }
    return variables;
}

// Reads the raw bytes of this process's environment and splits them by the same rule as
// childEnvironment, so the two hashes can be compared directly.
QHash<QByteArray, QByteArray> ownEnvironment() {
    QHash<QByteArray, QByteArray> variables;
    // The array has no length; a null pointer marks its end.
    for (char** entry = environ; *entry; ++entry) {
        const QByteArray text(*entry);
        const qsizetype equals = text.indexOf('=');
        if (equals > 0)
            variables.insert(text.first(equals), text.sliced(equals + 1));
    }
    return variables;
}

// The start of the expected PATH when HOME is /home/ann, in exact order. Inherited folders may
// only come after it.
const QString fixedFolders =
    u"/usr/local/bin:/usr/local/sbin:/home/ann/bin:/home/ann/.local/bin:/home/ann/.bun/bin:"
    "/home/ann/.cargo/bin:/home/linuxbrew/.linuxbrew/bin:/usr/bin:/bin:/usr/sbin:/sbin"_s;

} // namespace

// Qt Test runs the slots in the order they are declared and calls each _data slot before the test
// of the same name, which then runs once per row. The resolve rows build files in a test folder
// and look for a tool there; the other tests check the PATH and environment handed to child
// processes.
class AgentToolLocationTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each file is "PATH" (executable) or "PATH!" (not executable), or
    // "PATH->TARGET" for a symbolic link. "path" is Orv's own PATH.
    void resolve_data() {
        // Values in a row must follow this column order. No value in "variable" means the tool's
        // variable is not set; no value in "expected" means the tool must not be found.
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<OptionalText>("variable");
        QTest::addColumn<QString>("path");
        QTest::addColumn<OptionalText>("expected");

        // Both files exist and are executable, so only the order of the lookup can decide.
        QTest::newRow("variable wins over the search path")
            << u"codex"_s << QStringList{u"$HOME/tools/codex"_s, u"$ROOT/usr/local/bin/codex"_s}
            << OptionalText(u"$HOME/tools/codex"_s) << u"$ROOT/usr/local/bin"_s
            << OptionalText(u"$HOME/tools/codex"_s);
        QTest::newRow("variable naming nothing falls through")
            << u"claude"_s << QStringList{u"$ROOT/usr/local/bin/claude"_s}
            << OptionalText(u"$HOME/tools/claude"_s) << QString()
            << OptionalText(u"$ROOT/usr/local/bin/claude"_s);
        QTest::newRow("variable naming a file without execute permission falls through")
            << u"claude"_s << QStringList{u"$HOME/tools/claude!"_s, u"$ROOT/usr/local/bin/claude"_s}
            << OptionalText(u"$HOME/tools/claude"_s) << QString()
            << OptionalText(u"$ROOT/usr/local/bin/claude"_s);
        // The file exists at the expanded path, so finding the other one shows that "~" was taken
        // literally.
        QTest::newRow("variable with ~ is not expanded")
            << u"claude"_s << QStringList{u"$HOME/tools/claude"_s, u"$ROOT/usr/local/bin/claude"_s}
            << OptionalText(u"~/tools/claude"_s) << QString()
            << OptionalText(u"$ROOT/usr/local/bin/claude"_s);
        QTest::newRow("empty variable falls through")
            << u"grok"_s << QStringList{u"$ROOT/usr/local/bin/grok"_s} << OptionalText(u""_s)
            << QString() << OptionalText(u"$ROOT/usr/local/bin/grok"_s);
        // The link's own path is expected, not the path of the file it leads to.
        QTest::newRow("variable naming a link to an executable")
            << u"codex"_s
            << QStringList{u"$HOME/real/codex"_s, u"$HOME/tools/codex->$HOME/real/codex"_s}
            << OptionalText(u"$HOME/tools/codex"_s) << QString()
            << OptionalText(u"$HOME/tools/codex"_s);
        QTest::newRow("on Orv's PATH (npm's prefix, nvm …)")
            << u"claude"_s << QStringList{u"$HOME/.nvm/node/bin/claude"_s} << OptionalText()
            << u"$HOME/.nvm/node/bin"_s << OptionalText(u"$HOME/.nvm/node/bin/claude"_s);
        QTest::newRow("Orv's PATH before the usual folders")
            << u"codex"_s << QStringList{u"$HOME/npm/bin/codex"_s, u"$ROOT/usr/local/bin/codex"_s}
            << OptionalText() << u"$HOME/npm/bin"_s << OptionalText(u"$HOME/npm/bin/codex"_s);
        // The value splits into "", a, "", b, c and "". Folder a is never made, so the search
        // passes it and stops at b, before c.
        QTest::newRow("PATH's folders in order, empty pieces skipped")
            << u"grok"_s << QStringList{u"$HOME/b/grok"_s, u"$HOME/c/grok"_s} << OptionalText()
            << u":$HOME/a::$HOME/b:$HOME/c:"_s << OptionalText(u"$HOME/b/grok"_s);
        QTest::newRow("a folder of the agents' search path, off Orv's PATH")
            << u"grok"_s << QStringList{u"$HOME/.cargo/bin/grok"_s} << OptionalText()
            << u"$HOME/elsewhere"_s << OptionalText(u"$HOME/.cargo/bin/grok"_s);
        QTest::newRow("Homebrew on Linux")
            << u"claude"_s << QStringList{u"$ROOT/home/linuxbrew/.linuxbrew/bin/claude"_s}
            << OptionalText() << QString()
            << OptionalText(u"$ROOT/home/linuxbrew/.linuxbrew/bin/claude"_s);
        // The executable is really there, so an empty result shows the folder is not searched.
        QTest::newRow("a macOS folder is not looked in")
            << u"claude"_s << QStringList{u"$ROOT/opt/homebrew/bin/claude"_s} << OptionalText()
            << QString() << OptionalText();
        // The files are listed in the opposite order to the search, so the order they were made in
        // cannot explain the result.
        QTest::newRow("/usr/local/bin before ~/.local/bin")
            << u"claude"_s
            << QStringList{u"$HOME/.local/bin/claude"_s, u"$ROOT/usr/local/bin/claude"_s}
            << OptionalText() << QString() << OptionalText(u"$ROOT/usr/local/bin/claude"_s);
        QTest::newRow("the tool's own local install last")
            << u"claude"_s
            << QStringList{u"$HOME/.claude/local/claude"_s, u"$HOME/.local/bin/claude"_s}
            << OptionalText() << QString() << OptionalText(u"$HOME/.local/bin/claude"_s);
        QTest::newRow("only the tool's own local install")
            << u"claude"_s << QStringList{u"$HOME/.claude/local/claude"_s} << OptionalText()
            << QString() << OptionalText(u"$HOME/.claude/local/claude"_s);
        QTest::newRow("grok's own folder, on no search path")
            << u"grok"_s << QStringList{u"$HOME/.grok/bin/grok"_s} << OptionalText() << QString()
            << OptionalText(u"$HOME/.grok/bin/grok"_s);
        QTest::newRow("npm's user folder")
            << u"codex"_s << QStringList{u"$HOME/.npm-global/bin/codex"_s} << OptionalText()
            << QString() << OptionalText(u"$HOME/.npm-global/bin/codex"_s);
        // /usr/local/bin is searched first, but its file has mode 0600, so the search must go on
        // instead of stopping at the first matching name.
        QTest::newRow("a file without execute permission is passed over")
            << u"codex"_s
            << QStringList{u"$ROOT/usr/local/bin/codex!"_s, u"$HOME/.local/bin/codex"_s}
            << OptionalText() << QString() << OptionalText(u"$HOME/.local/bin/codex"_s);
        // "$ROOT/gone" is never made, so the link exists but leads nowhere.
        QTest::newRow("a link to nothing is passed over")
            << u"codex"_s
            << QStringList{u"$ROOT/usr/local/bin/codex->$ROOT/gone"_s, u"$HOME/.local/bin/codex"_s}
            << OptionalText() << QString() << OptionalText(u"$HOME/.local/bin/codex"_s);
        QTest::newRow("another tool's executable does not count")
            << u"codex"_s << QStringList{u"$ROOT/usr/local/bin/claude"_s} << OptionalText()
            << u"$ROOT/usr/local/bin"_s << OptionalText();
        // Each source is given something that fails: the variable names a missing file, PATH a
        // missing folder, and no files are made.
        QTest::newRow("found nowhere") << u"grok"_s << QStringList{} << OptionalText(u"$HOME/x"_s)
                                       << u"$HOME/bin"_s << OptionalText();
    }

    void resolve() {
        QFETCH(QString, tool);
        QFETCH(QStringList, files);
        QFETCH(OptionalText, variable);
        QFETCH(QString, path);
        QFETCH(OptionalText, expected);
        // Each row gets its own environment, and it must exist before any call to place(), which
        // takes its folders from it.
        TestEnvironment env;
        for (const QString& file : std::as_const(files)) {
            // The arrow is looked for first, and sliced(arrow + 2) skips its two characters. Files
            // are made in list order, but a link may come before its target, since linking does
            // not need the target to exist.
            const qsizetype arrow = file.indexOf(u"->");
            if (arrow >= 0) {
                const QString link = place(file.first(arrow), env);
                QDir().mkpath(QFileInfo(link).path());
                QVERIFY(QFile::link(place(file.sliced(arrow + 2), env), link));
            } else if (file.endsWith(u'!')) {
                QVERIFY(makeFile(place(file.chopped(1), env), plain));
            } else {
                QVERIFY(makeFile(place(file, env), executable));
            }
        }
        const AgentToolLocation& location = toolNamed(tool);
        // These need names to last until the row ends; an unnamed temporary would be destroyed
        // before resolve() ran.
        const ScopedEnvironmentVariable chosen(
            location.environmentVariable.toLatin1().constData(),
            variable ? std::optional(QFile::encodeName(place(*variable, env))) : std::nullopt);
        const ScopedEnvironmentVariable ownPath("PATH", QFile::encodeName(place(path, env)));
        // The usual folders are moved below the test root here, while PATH was already expanded by
        // place(), so both point into the same tree.
        const OptionalText result =
            location.resolve(rootedIn(Orv::agentSearchFolders(), env.root() + u"/root"_s));
        QCOMPARE(result, expected ? OptionalText(place(*expected, env)) : std::nullopt);
    }

    void childProcessPATH_data() {
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<OptionalBytes>("inherited");
        QTest::addColumn<QString>("expected");

        // /usr/bin is already among the fixed folders and the empty piece is dropped, which leaves
        // only /opt/x to append.
        QTest::newRow("inherited folders follow, repeats and empty pieces dropped")
            << "/home/ann"_ba << std::optional("/usr/bin:/opt/x::/usr/bin"_ba)
            << fixedFolders + u":/opt/x"_s;
        QTest::newRow("an inherited PATH of fixed folders adds nothing")
            << "/home/ann"_ba << std::optional("/sbin:/home/ann/.cargo/bin:/usr/local/bin"_ba)
            << fixedFolders;
        QTest::newRow("no inherited PATH") << "/home/ann"_ba << OptionalBytes() << fixedFolders;
        QTest::newRow("empty inherited PATH")
            << "/home/ann"_ba << std::optional(""_ba) << fixedFolders;
        // The pieces are "", /opt/b, "", /opt/a and "". The two folders keep their inherited order
        // and are not sorted.
        QTest::newRow("separators at both ends and doubled")
            << "/home/ann"_ba << std::optional(":/opt/b::/opt/a:"_ba)
            << fixedFolders + u":/opt/b:/opt/a"_s;
        // Folders are compared as text: "/usr/bin/" differs from the fixed "/usr/bin" and is
        // appended, while the plain "/usr/bin" is a repeat.
        QTest::newRow("a trailing slash makes another folder")
            << "/home/ann"_ba << std::optional("/usr/bin/:/usr/bin"_ba)
            << fixedFolders + u":/usr/bin/"_s;
        // The result has no doubled slash: "/home/ann/" still gives "/home/ann/bin".
        QTest::newRow("home with a trailing slash")
            << "/home/ann/"_ba << OptionalBytes() << fixedFolders;
    }

    void childProcessPATH() {
        QFETCH(QByteArray, home);
        QFETCH(OptionalBytes, inherited);
        QFETCH(QString, expected);
        // Both are set before the call, since the expected list depends on HOME as well as PATH.
        const ScopedEnvironmentVariable homeVariable("HOME", home);
        const ScopedEnvironmentVariable path("PATH", inherited);
        QCOMPARE(Orv::childProcessPATH(), expected);
    }

    // A child sees Orv's whole environment, bytes as they are, with only
    // PATH replaced, whether Orv had a PATH or not.
    void agentProcessEnvironment_data() {
        QTest::addColumn<OptionalBytes>("inherited");
        QTest::newRow("PATH set") << std::optional("/opt/x:/usr/bin"_ba);
        QTest::newRow("PATH unset") << OptionalBytes();
    }

    void agentProcessEnvironment() {
        QFETCH(OptionalBytes, inherited);
        const ScopedEnvironmentVariable path("PATH", inherited);
        // The value holds a second "=", a newline and two bytes that are not valid UTF-8, so any
        // decoding or splitting by line on the way would change it.
        const ScopedEnvironmentVariable odd("ORV_TEST_ODD", "a=b\nc \xff\xfe"_ba);
        // An empty variable must reach the child as set and empty, not go missing.
        const ScopedEnvironmentVariable empty("ORV_TEST_EMPTY", ""_ba);
        // Taken after the scoped variables are in place, so they are part of what the child must
        // see. The insert then replaces PATH, or adds it in the row where it is unset.
        QHash<QByteArray, QByteArray> expected = ownEnvironment();
        expected.insert("PATH", QFile::encodeName(Orv::childProcessPATH()));

        const QHash<QByteArray, QByteArray> seen = childEnvironment(Orv::agentProcessEnvironment());
        QCOMPARE(seen, expected);
    }

    // A variable Orv set for itself (such as its Qt platform) is not the
    // user's: the tools never see it. Last, as it stays set.
    void agentProcessEnvironment_leavesOutOrvsOwnVariables() {
        Orv::setOwnEnvironmentVariable("ORV_TEST_OWN", "offscreen");
        // Shows the variable really is in this process; otherwise its absence from the child would
        // prove nothing.
        QVERIFY(qEnvironmentVariableIsSet("ORV_TEST_OWN"));
        const QHash<QByteArray, QByteArray> seen = childEnvironment(Orv::agentProcessEnvironment());
        QVERIFY(!seen.contains("ORV_TEST_OWN"));
        // Guards the check above: if env had not run, the hash would be empty and would lack
        // ORV_TEST_OWN too.
        QVERIFY(seen.contains("HOME"));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its generated .moc has to be included after
// it.
ORV_TEST_MAIN(AgentToolLocationTest)
#include "tst_AgentToolLocation.moc"
