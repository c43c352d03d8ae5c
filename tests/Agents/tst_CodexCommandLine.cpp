// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Runners/CodexCommandLine.h"
#include "OrvTest.h"

using namespace Qt::StringLiterals;

namespace {

// The local path of this URL is what has to follow "--cd" in the expected arguments.
const Orv::WorkspaceCWD cwd{QUrl::fromLocalFile(u"/home/ann/.cache/orv/agent"_s)};

} // namespace

// Checks the two pure helpers behind a codex run: the argument list and the name of the answer
// file. Both tests are data-driven and compare whole values, so an added, dropped or reordered
// argument fails every row.
class CodexCommandLineTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void arguments_data() {
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<bool>("endsOptions"); // "--" before the prompt

        QTest::newRow("plain") << u"Fix the build"_s << false;
        QTest::newRow("line feeds and quotes") << u"one\n-two \"x\"\n"_s << false;
        QTest::newRow("a hyphen inside") << u"use -O2 and --fast"_s << false;
        // Only the very first character counts: a leading space already keeps the prompt from
        // being read as an option, so no "--" is expected.
        QTest::newRow("a space before the hyphen") << u" --sandbox x"_s << false;
        // An empty prompt is still passed, as an empty last argument.
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("an option") << u"--sandbox x"_s << true;
        QTest::newRow("a short option") << u"-c model=o3"_s << true;
        QTest::newRow("a lone hyphen") << u"-"_s << true;
        QTest::newRow("a lone double hyphen") << u"--"_s << true;
        // Ordinary text can start with a hyphen too. In "line feeds and quotes" the hyphen starts
        // the second line only, and nothing is added.
        QTest::newRow("a list item") << u"- first\n- second"_s << true;
    }
    void arguments() {
        QFETCH(QString, prompt);
        QFETCH(bool, endsOptions);
        const QString answerFile = u"/run/user/1000/orv/orv-codex-A-B.txt"_s;
        QStringList expected{
            u"exec"_s,
            u"--json"_s,
            u"--ephemeral"_s,
            u"--cd"_s,
            u"/home/ann/.cache/orv/agent"_s,
            u"--model"_s,
            u"gpt-5-codex"_s,
            u"--skip-git-repo-check"_s,
            u"--sandbox"_s,
            u"workspace-write"_s,
            u"--output-last-message"_s,
            answerFile,
        };
        if (endsOptions)
            expected << u"--"_s;
        // The prompt comes last: 13 arguments in all, or 14 with "--" before it.
        expected << prompt;
        QCOMPARE(Orv::codexArguments(cwd, u"gpt-5-codex"_s, answerFile, prompt), expected);
    }

    void answerFileName_data() {
        QTest::addColumn<QUuid>("session");
        QTest::addColumn<QUuid>("run");
        QTest::addColumn<QString>("name");

        // QUuid reads text with or without braces; the file name has neither braces nor lower-case
        // letters.
        QTest::newRow("upper case with hyphens")
            << QUuid(u"0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"_s)
            << QUuid(u"{6f1e2d3c-4b5a-4978-8796-a5b4c3d2e1ff}"_s)
            << u"orv-codex-0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0-"
               u"6F1E2D3C-4B5A-4978-8796-A5B4C3D2E1FF.txt"_s;
        // A nil session gets no special treatment, its zeros are written out in full.
        QTest::newRow("nil session") << QUuid() << QUuid(u"00000000-0000-0000-0000-000000000001"_s)
                                     << u"orv-codex-00000000-0000-0000-0000-000000000000-"
                                        u"00000000-0000-0000-0000-000000000001.txt"_s;
    }
    void answerFileName() {
        QFETCH(QUuid, session);
        QFETCH(QUuid, run);
        QFETCH(QString, name);
        QCOMPARE(Orv::codexAnswerFileName(session, run), name);
    }
};

ORV_TEST_MAIN(CodexCommandLineTest)
#include "tst_CodexCommandLine.moc"
