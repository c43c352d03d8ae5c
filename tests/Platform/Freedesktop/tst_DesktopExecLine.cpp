// SPDX-License-Identifier: GPL-3.0-or-later
#include "OrvTest.h"
#include "Platform/Freedesktop/DesktopExecLine.h"

using namespace Qt::StringLiterals;

// Checks the two steps that take an Exec line apart without running it. splitDesktopExecLine turns
// the line into arguments, with quotes removed and field codes left as written; desktopExecProgram
// names the program the line starts, looking past a leading env and its assignments. Both return
// an empty optional for a line they can't read, which is different from an empty string or an
// empty list.
class DesktopExecLineTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void splitDesktopExecLine_data() {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<std::optional<QStringList>>("expected");
        using Args = std::optional<QStringList>;
        QTest::newRow("plain") << u"gedit --new-window %U"_s
                               << Args(QStringList{u"gedit"_s, u"--new-window"_s, u"%U"_s});
        QTest::newRow("runs of blanks") << u"  a \t b  "_s << Args(QStringList{u"a"_s, u"b"_s});
        QTest::newRow("quoted spaces")
            << u"\"/opt/My App/run\" %f"_s << Args(QStringList{u"/opt/My App/run"_s, u"%f"_s});
        // Quotes don't end a word. The quoted part joins the text on both sides, so this is one
        // argument with a space in it.
        QTest::newRow("quote inside a word")
            << u"--name=\"a b\"c"_s << Args(QStringList{u"--name=a bc"_s});
        // Inside double quotes a backslash is dropped before a double quote, a dollar sign, a
        // backquote or another backslash. The dollar sign and backquotes are then plain text:
        // nothing is expanded.
        QTest::newRow("escapes inside quotes")
            << u"sh -c \"echo \\\"\\$HOME\\\" \\`x\\` \\\\\""_s
            << Args(QStringList{u"sh"_s, u"-c"_s, u"echo \"$HOME\" `x` \\"_s});
        QTest::newRow("other backslashes stay inside quotes")
            << u"\"a\\b\""_s << Args(QStringList{u"a\\b"_s});
        // The quotes mark an argument even with nothing between them. Dropping it would shift the
        // arguments after it.
        QTest::newRow("empty quoted argument")
            << u"prog \"\" x"_s << Args(QStringList{u"prog"_s, u""_s, u"x"_s});
        // Even "%%" keeps both signs here; expandDesktopExecLine is what turns it into one.
        QTest::newRow("field codes left alone")
            << u"app %% %i %c"_s << Args(QStringList{u"app"_s, u"%%"_s, u"%i"_s, u"%c"_s});
        // Args() without a list is the empty optional, meaning the line is refused.
        QTest::newRow("field code as the program") << u"%c --x"_s << Args();
        QTest::newRow("field code inside the program") << u"/usr/bin/%k"_s << Args();
        // The check applies to the program that env would start, not just to the first word.
        QTest::newRow("field code as the program after env") << u"env A=1 %i"_s << Args();
        // "%%" stands for a percent sign and is no field code, so it may appear in the program's
        // name.
        QTest::newRow("percent sign in the program")
            << u"50%%-tool"_s << Args(QStringList{u"50%%-tool"_s});
        // Single quotes outside double quotes, as GLib reads them: a shell's,
        // no escapes inside; inside double quotes a single quote is itself.
        QTest::newRow("single-quoted argument")
            << u"sh -c 'echo a  b' %f"_s
            << Args(QStringList{u"sh"_s, u"-c"_s, u"echo a  b"_s, u"%f"_s});
        QTest::newRow("single quotes inside a word")
            << u"--title='My App'x"_s << Args(QStringList{u"--title=My Appx"_s});
        // The backslash stays because single quotes know no escapes, and the double quotes inside
        // are ordinary characters.
        QTest::newRow("backslash and double quote inside single quotes")
            << u"prog 'a\\b \"c\"'"_s << Args(QStringList{u"prog"_s, u"a\\b \"c\""_s});
        QTest::newRow("single quote inside double quotes")
            << u"prog \"it's\""_s << Args(QStringList{u"prog"_s, u"it's"_s});
        QTest::newRow("single-quoted program")
            << u"'/opt/My App/run' %U"_s << Args(QStringList{u"/opt/My App/run"_s, u"%U"_s});
        QTest::newRow("empty single-quoted argument")
            << u"prog '' x"_s << Args(QStringList{u"prog"_s, u""_s, u"x"_s});
        QTest::newRow("unclosed single quote") << u"prog 'oops"_s << Args();
        QTest::newRow("unclosed quote") << u"prog \"oops"_s << Args();
        // A line without words is refused rather than split into an empty list.
        QTest::newRow("empty") << u""_s << Args();
        QTest::newRow("blanks only") << u"   "_s << Args();
    }

    void splitDesktopExecLine() {
        QFETCH(QString, exec);
        QFETCH(std::optional<QStringList>, expected);
        QCOMPARE(Orv::splitDesktopExecLine(exec), expected);
    }

    void desktopExecProgram_data() {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::newRow("program") << u"firefox %u"_s << std::optional(u"firefox"_s);
        QTest::newRow("quoted path")
            << u"\"/opt/My App/run\""_s << std::optional(u"/opt/My App/run"_s);
        // Both words of the form NAME=value are passed over, and the first word after them is the
        // program.
        QTest::newRow("env assignments skipped")
            << u"env GDK_BACKEND=x11 LANG=C /usr/bin/app %F"_s << std::optional(u"/usr/bin/app"_s);
        QTest::newRow("env by path") << u"/usr/bin/env A=1 tool"_s << std::optional(u"tool"_s);
        // An option after env is not interpreted, so the search stops and env itself is the
        // answer; "DISPLAY" is not mistaken for the program.
        QTest::newRow("env with options is env itself")
            << u"env -u DISPLAY tool"_s << std::optional(u"env"_s);
        // Nothing follows the assignment, so env is the only program there is to name.
        QTest::newRow("env alone") << u"env A=1"_s << std::optional(u"env"_s);
        QTest::newRow("malformed") << u"\"open"_s << std::optional<QString>();
    }

    void desktopExecProgram() {
        QFETCH(QString, exec);
        QFETCH(std::optional<QString>, expected);
        QCOMPARE(Orv::desktopExecProgram(exec), expected);
    }
};

ORV_TEST_MAIN(DesktopExecLineTest)
#include "tst_DesktopExecLine.moc"
