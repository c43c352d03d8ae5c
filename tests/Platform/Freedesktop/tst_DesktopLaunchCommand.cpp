// SPDX-License-Identifier: GPL-3.0-or-later
// The command an application entry starts: the Exec line's quoting and field
// codes, shell syntax kept literal, the terminal and the working folder.

#include "OrvTest.h"
#include "Platform/Freedesktop/DesktopLaunchCommand.h"

using namespace Orv;

using OptionalArguments = std::optional<QStringList>;
// Checks the argument lists that come out of an entry; nothing is started. The expansion rows call
// expandDesktopExecLine with a fixed name and file path and an icon per row, while the command
// rows fill in a DesktopEntry and go through desktopLaunchCommand. In both, an empty optional
// means the entry is refused. The macro registers the alias as a metatype, so that an optional
// list can be a column of the test table.
Q_DECLARE_METATYPE(OptionalArguments)

namespace {

// The space matters: rows with %c show that an expanded name stays one argument and isn't split
// again.
const QString entryName = u"Text Editor"_qs;
const QString entryIcon = u"accessories-text-editor"_qs;
const QString entryPath = u"/usr/share/applications/editor.desktop"_qs;

} // namespace

class DesktopLaunchCommandTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void expandsTheExecLine_data() {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<OptionalArguments>("expected");
        // Wraps the list so that the value has exactly the column's type, which Qt Test requires
        // of the data in a row.
        const auto args = [](QStringList list) { return OptionalArguments(std::move(list)); };
        QTest::newRow("plain") << u"editor --new-window"_qs << entryIcon
                               << args({u"editor"_qs, u"--new-window"_qs});
        // An argument that is only a file or URL code disappears entirely; an empty string left in
        // its place would reach the program as an argument.
        QTest::newRow("file and URL codes dropped")
            << u"editor %f %F %u %U"_qs << entryIcon << args({u"editor"_qs});
        // Here the code is only part of an argument, so the text around it is kept.
        QTest::newRow("code inside an argument dropped")
            << u"editor --open=%u"_qs << entryIcon << args({u"editor"_qs, u"--open="_qs});
        // One code becomes two arguments, the option and the icon name.
        QTest::newRow("icon") << u"editor %i"_qs << entryIcon
                              << args({u"editor"_qs, u"--icon"_qs, entryIcon});
        // Without an icon the "--icon" option goes too, as it would otherwise take "-x" for its
        // value.
        QTest::newRow("icon without an Icon key")
            << u"editor %i -x"_qs << QString() << args({u"editor"_qs, u"-x"_qs});
        QTest::newRow("name and file path")
            << u"editor --class %c --desktop-file %k"_qs << entryIcon
            << args({u"editor"_qs, u"--class"_qs, entryName, u"--desktop-file"_qs, entryPath});
        // "%%" gives a single percent sign, so the argument ends in "100%".
        QTest::newRow("percent sign")
            << u"editor --zoom=100%%"_qs << entryIcon << args({u"editor"_qs, u"--zoom=100%"_qs});
        QTest::newRow("deprecated codes dropped")
            << u"editor %d %D %n %N %v %m"_qs << entryIcon << args({u"editor"_qs});
        QTest::newRow("quoted argument with spaces")
            << u"\"/opt/My Editor/bin/editor\" \"two words\""_qs << entryIcon
            << args({u"/opt/My Editor/bin/editor"_qs, u"two words"_qs});
        QTest::newRow("escaped quote, dollar, backquote and backslash")
            << u"editor \"say \\\"hi\\\" \\$HOME \\` \\\\\""_qs << entryIcon
            << args({u"editor"_qs, u"say \"hi\" $HOME ` \\"_qs});
        // Quotes only group text into an argument. They don't protect a field code, unlike "%%".
        QTest::newRow("percent code in quotes still expands")
            << u"editor \"%c\""_qs << entryIcon << args({u"editor"_qs, entryName});
        QTest::newRow("semicolon stays an argument")
            << u"editor ; rm -rf ~"_qs << entryIcon
            << args({u"editor"_qs, u";"_qs, u"rm"_qs, u"-rf"_qs, u"~"_qs});
        // The words are passed on as they are, since no shell reads them; "$(id)" reaches the
        // program as five characters.
        QTest::newRow("command substitution stays literal")
            << u"editor $(id) `id`"_qs << entryIcon
            << args({u"editor"_qs, u"$(id)"_qs, u"`id`"_qs});
        QTest::newRow("pipe stays an argument")
            << u"editor | tee /tmp/x"_qs << entryIcon
            << args({u"editor"_qs, u"|"_qs, u"tee"_qs, u"/tmp/x"_qs});
        // The semicolon and spaces are inside quotes, so sh gets the script whole, as the single
        // argument after "-c".
        QTest::newRow("sh -c keeps its script as one argument")
            << u"sh -c \"echo a; echo b\""_qs << entryIcon
            << args({u"sh"_qs, u"-c"_qs, u"echo a; echo b"_qs});
        QTest::newRow("single-quoted script is one argument")
            << u"sh -c 'echo a; echo b' %c"_qs << entryIcon
            << args({u"sh"_qs, u"-c"_qs, u"echo a; echo b"_qs, entryName});
        QTest::newRow("unclosed quote rejected")
            << u"editor \"unclosed"_qs << entryIcon << OptionalArguments();
        // Dropping the code would leave no program to start, so the line is refused instead of
        // giving an empty list.
        QTest::newRow("only field codes rejected") << u"%U"_qs << entryIcon << OptionalArguments();
        QTest::newRow("empty rejected") << u"   "_qs << entryIcon << OptionalArguments();
        // A field code never names the program: "rm" for Name=rm, the entry
        // file itself, "--icon".
        QTest::newRow("name as the program rejected")
            << u"%c --help"_qs << entryIcon << OptionalArguments();
        QTest::newRow("entry file as the program rejected")
            << u"%k"_qs << entryIcon << OptionalArguments();
        QTest::newRow("icon as the program rejected")
            << u"%i"_qs << entryIcon << OptionalArguments();
        // Quoting the path makes no difference, and neither does the fixed text before the code:
        // the program's name has to be fully written out in the line.
        QTest::newRow("code inside the program rejected")
            << u"\"/usr/bin/%c\" -x"_qs << entryIcon << OptionalArguments();
        // env would start whatever the code expands to, so the word after the assignments is held
        // to the same rule as a first word.
        QTest::newRow("code as the program after env rejected")
            << u"env A=1 %c"_qs << entryIcon << OptionalArguments();
    }

    void expandsTheExecLine() {
        QFETCH(QString, exec);
        QFETCH(QString, icon);
        QFETCH(OptionalArguments, expected);
        QCOMPARE(expandDesktopExecLine(exec, entryName, icon, entryPath), expected);
    }

    void buildsTheCommand_data() {
        QTest::addColumn<bool>("terminal");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("direct") << false << QString() << u"editor"_qs
                                << QStringList{u"--new-window"_qs, u"a b"_qs};
        // The folder goes into workingDirectory only; program and arguments are the same as in the
        // row before.
        QTest::newRow("in its folder") << false << u"/srv/work"_qs << u"editor"_qs
                                       << QStringList{u"--new-window"_qs, u"a b"_qs};
        // The terminal becomes the program, and the entry's own program moves into the arguments
        // after "-e". "a b" stays one argument there, so the command isn't joined into a string.
        QTest::newRow("in a terminal")
            << true << QString() << u"x-terminal-emulator"_qs
            << QStringList{u"-e"_qs, u"editor"_qs, u"--new-window"_qs, u"a b"_qs};
    }

    void buildsTheCommand() {
        QFETCH(bool, terminal);
        QFETCH(QString, path);
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        DesktopEntry entry;
        entry.type = u"Application"_qs;
        entry.name = entryName;
        // One line serves all rows: the quoted "a b" must survive as one argument, and %U must
        // leave nothing behind.
        entry.exec = u"editor --new-window \"a b\" %U"_qs;
        entry.terminal = terminal;
        entry.path = path;
        const auto command = desktopLaunchCommand(entry, entryPath);
        QVERIFY(command);
        QCOMPARE(command->program, program);
        QCOMPARE(command->arguments, arguments);
        // An entry without Path expects an empty working directory, not a default filled in by the
        // function.
        QCOMPARE(command->workingDirectory, path);
    }

    // exec is left unset, so there is no program to start. The result must be an empty optional
    // rather than a command with an empty program.
    void refusesAnEntryWithoutExec() {
        DesktopEntry entry;
        entry.name = entryName;
        QVERIFY(!desktopLaunchCommand(entry, entryPath));
    }
};

ORV_TEST_MAIN(DesktopLaunchCommandTest)
#include "tst_DesktopLaunchCommand.moc"
