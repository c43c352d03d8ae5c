// SPDX-License-Identifier: GPL-3.0-or-later
#include "Agents/Runners/GrokCommandLine.h"
#include "OrvTest.h"

using namespace Qt::StringLiterals;

// Pins the exact argument list for a grok run. Each row supplies only the prompt, while the folder
// and the model stay fixed, so a failing row points to how the prompt is passed on.
class GrokCommandLineTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void arguments_data() {
        QTest::addColumn<QString>("prompt");

        // The prompt is the value of "-p", so it needs no guard of its own.
        QTest::newRow("plain") << u"Fix the build"_s;
        // Quotes and line feeds reach the list unescaped, since no shell reads it.
        QTest::newRow("line feeds and quotes") << u"one\n\"two\"\n"_s;
        QTest::newRow("an option") << u"--model x"_s;
        // An empty prompt still takes its place after "-p".
        QTest::newRow("empty") << QString();
    }
    void arguments() {
        QFETCH(QString, prompt);
        const Orv::WorkspaceCWD cwd{QUrl::fromLocalFile(u"/home/ann/work dir"_s)};
        // Order matters here, as QCOMPARE checks the lists element by element.
        const QStringList expected{
            u"--no-auto-update"_s,
            u"-p"_s,
            prompt,
            u"--cwd"_s,
            u"/home/ann/work dir"_s,
            u"--model"_s,
            u"grok-4"_s,
            u"--output-format"_s,
            u"streaming-json"_s,
            u"--no-alt-screen"_s,
        };
        QCOMPARE(Orv::grokArguments(prompt, cwd, u"grok-4"_s), expected);
    }
};

ORV_TEST_MAIN(GrokCommandLineTest)
#include "tst_GrokCommandLine.moc"
