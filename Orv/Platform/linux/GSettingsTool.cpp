// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/linux/GSettingsTool.h"

#include <QCoro/QCoroProcess>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <chrono>

namespace Orv {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// gsettings answers at once; a run that hangs (a stuck dconf service) is
// given up, not waited for forever.
constexpr auto runTimeout = 10s;

} // namespace

std::optional<ColorScheme> colorSchemeFromGSettings(const QString& value) {
    const QString trimmed = value.trimmed();
    if (trimmed == u"'prefer-dark'")
        return ColorScheme::Dark;
    if (trimmed == u"'prefer-light'")
        return ColorScheme::Light;
    return std::nullopt;
}

std::optional<QString> keysFromGSettings(const QString& value) {
    // "@as []" (no binding), "['<Super>l', ...]" or "'<Super>l'".
    static const QRegularExpression firstAccelerator(u"^(?:@as\\s*)?\\[?\\s*'([^']*)'"_s);
    const QRegularExpressionMatch match = firstAccelerator.match(value.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    QString rest = match.captured(1);
    static const QRegularExpression modifier(u"^<([A-Za-z0-9]+)>"_s);
    bool ctrl = false, alt = false, shift = false, super = false;
    for (QRegularExpressionMatch found = modifier.match(rest); found.hasMatch();
         found = modifier.match(rest)) {
        const QString name = found.captured(1).toLower();
        if (name == u"control" || name == u"ctrl" || name == u"primary" || name == u"ctl")
            ctrl = true;
        else if (name == u"alt" || name == u"mod1")
            alt = true;
        else if (name == u"shift")
            shift = true;
        else if (name == u"super" || name == u"mod4" || name == u"meta")
            super = true;
        else
            return std::nullopt;
        rest = rest.sliced(found.capturedLength());
    }
    if (rest.isEmpty() || rest.contains(u'<') || rest.contains(u'>'))
        return std::nullopt;
    QStringList keys;
    if (ctrl)
        keys << u"Ctrl"_s;
    if (alt)
        keys << u"Alt"_s;
    if (shift)
        keys << u"Shift"_s;
    if (super)
        keys << u"Super"_s;
    // A letter is named as its key cap; a named key ("Delete") as written.
    keys << (rest.size() == 1 ? rest.toUpper() : rest.at(0).toUpper() + rest.sliced(1));
    return keys.join(u'+');
}

QCoro::Task<std::optional<QString>> GSettingsTool::get(QString schema, QString key) const {
    // Every coroutine call here is made apart from its co_await: g++ 12 may
    // destroy the argument temporaries of a co_await operand twice.
    QCoro::Task<std::optional<QByteArray>> running = run({u"get"_s, schema, key});
    const std::optional<QByteArray> output = co_await running;
    if (!output)
        co_return std::nullopt;
    co_return QString::fromUtf8(*output).trimmed();
}

QCoro::Task<bool> GSettingsTool::set(QString schema, QString key, QString value) const {
    QCoro::Task<std::optional<QByteArray>> running = run({u"set"_s, schema, key, value});
    const std::optional<QByteArray> output = co_await running;
    co_return output.has_value();
}

QCoro::Task<std::optional<QByteArray>> GSettingsTool::run(QStringList arguments) {
    // Looked up on PATH now, so no run is attempted when there is none.
    const QString program = QStandardPaths::findExecutable(u"gsettings"_s);
    if (program.isEmpty())
        co_return std::nullopt;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    // Its complaints (no such schema) only mean the key cannot be read.
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    auto awaitable = qCoro(process);
    QCoro::Task<bool> finishing = awaitable.waitForFinished(runTimeout);
    if (!co_await finishing) {
        process.kill();
        process.waitForFinished();
        co_return std::nullopt;
    }
    if (process.error() == QProcess::FailedToStart ||
        process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        co_return std::nullopt;
    co_return process.readAllStandardOutput();
}

} // namespace Orv
