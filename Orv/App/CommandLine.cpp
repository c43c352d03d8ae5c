// SPDX-License-Identifier: GPL-3.0-or-later
#include "App/CommandLine.h"

#include "Shell/LaunchOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace Orv {

namespace {

void print(const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

// The options of the UI tests, known to the parser so it accepts them; they
// are read by `LaunchOptions` and are no business of a person's.
void addHiddenTestOptions(QCommandLineParser& parser) {
    const auto add = [&parser](QLatin1String option, const QString& valueName = {}) {
        QCommandLineOption hidden(QString(option).mid(2), QString(), valueName);
        hidden.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(hidden);
    };
    add(LaunchOptions::resetState);
    add(LaunchOptions::recordingMode);
    add(LaunchOptions::openClaude);
    add(LaunchOptions::openAgents);
    add(LaunchOptions::panelSize, QStringLiteral("size"));
    add(LaunchOptions::panelTopMargin, QStringLiteral("points"));
}

} // namespace

std::optional<int> answerInformationRequest(int argc, char* argv[]) {
    // A start without arguments (the session's autostart) asks nothing: no
    // application object is made and dropped ahead of the hot keys.
    if (argc < 2)
        return std::nullopt;
    // A core application of its own, gone before the real one is made: the
    // parser's help names the program from it, and it needs no display.
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orv"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ORV_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A keyboard launcher for the Linux desktop (X11). It runs in the "
                       "background and shows its panel when its hot key is pressed "
                       "(Ctrl+Shift+Space unless changed in "
                       "~/.local/share/orv/settings.json)."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    addHiddenTestOptions(parser);
    // Unknown arguments (Qt's own, such as -display) are left to the start.
    parser.parse(QCoreApplication::arguments());
    if (parser.isSet(help)) {
        print(parser.helpText());
        return 0;
    }
    if (parser.isSet(version)) {
        print(QStringLiteral("orv %1\n").arg(QCoreApplication::applicationVersion()));
        return 0;
    }
    return std::nullopt;
}

} // namespace Orv
